#pragma once

#include <QString>
#include <string>

class QCustomPlot;

namespace kavrel {

class Dialogs;
class FileFolders;
class StatusLine;

enum class GraphFormat { Png, Svg, Pdf };

// Every display graph's context menu: "Save graph as PNG ...", "... SVG ...", "... PDF ..." and
// "Copy data". The last-command line tells where a picture went or how much data was copied.
void addGraphExport(QCustomPlot* graph, Dialogs& dialogs, FileFolders& folders, StatusLine& status);

// Writes the graph as it is drawn, at its size on screen: PNG as pixels, SVG and PDF as lines
// and text. False when the file could not be written.
bool saveGraph(QCustomPlot* graph, const std::string& path, GraphFormat format);

// What the graph shows, as CSV with the columns "series,x,y,x end,y end": one line per point of
// each data plot (by its name,
// "Graph 1", ...), per cursor ("cursor 1", ...: its position; a vertical cursor has
// no y) and per shape ("rectangle 1", "ellipse 1", ...: the corners of its box).
QString graphDataCsv(const QCustomPlot* graph);

}  // namespace kavrel
