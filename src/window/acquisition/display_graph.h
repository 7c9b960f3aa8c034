#pragma once

#include <QColor>
#include <QSharedPointer>
#include <span>
#include <vector>

#include "core/acquisition/plot_geometry.h"

class QCPAbstractItem;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemTracer;
class QCustomPlot;

namespace kavrel {

class ScaledTicker;

// How a graph cursor looks: a crosshair across the graph, a vertical line (its y only remembered)
// or a point marker.
enum class CursorStyle { Crosshair, Vertical, Circle, Square };

struct CursorSpec {
    CursorStyle style;
    Rgb colour;
};

// One numbered graph cursor.
class GraphCursor {
  public:
    GraphCursor(QCustomPlot* plot, CursorStyle style, const QColor& colour);

    void moveTo(PlotPoint point);
    PlotPoint position() const { return position_; }
    // Pixel distance from the cursor's line or point to a mouse position.
    double distanceTo(double pixelX, double pixelY) const;
    CursorStyle style() const { return style_; }

  private:
    CursorStyle style_;
    QCPItemTracer* tracer_ = nullptr;
    QCPItemStraightLine* line_ = nullptr;
    PlotPoint position_;
};

// A display graph: data plots, shapes (teach vectors, exposure bands) and numbered cursors over a
// QCustomPlot set up for speed: nothing antialiased, pens of width 1, opaque fills, and a queued
// replot only while the graph can be seen (a graph that comes into view replots itself).
class DisplayGraph {
  public:
    DisplayGraph(QCustomPlot* plot, std::span<const CursorSpec> cursors);

    QCustomPlot* plot() const { return plot_; }

    // Deletes every data plot and every shape; the cursors stay.
    void clearPlots();
    void clearShapes();
    void addShape(const PlotShape& shape);
    std::size_t shapeCount() const { return shapes_.size(); }

    // Plot `index` (0-based), made to exist; plots above `count` are deleted.
    QCPGraph* dataPlot(int index, int count);

    // cursor(1) is the first cursor.
    GraphCursor& cursor(int number);
    int cursorCount() const { return static_cast<int>(cursors_.size()); }

    void setXRange(AxisRange range);
    void setYRange(AxisRange range);
    // Tick labels of the x axis read value * scale (FREQ axes in tenths of a line).
    void setXLabelScale(double scale);
    double xLabelScale() const;

    // Redraws once, queued; a hidden graph waits until it is shown.
    void redraw();

  private:
    QCustomPlot* plot_;
    std::vector<QCPAbstractItem*> shapes_;
    std::vector<GraphCursor> cursors_;
    QSharedPointer<ScaledTicker> ticker_;
};

QColor toQColor(Rgb rgb);

}  // namespace kavrel
