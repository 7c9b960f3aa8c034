#pragma once

#include <QColor>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/acquisition/plot_geometry.h"

class QCPAbstractItem;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemTracer;
class QCustomPlot;

namespace kavrel {

class LayeredReplot;
class ScaledTicker;

// How a graph cursor looks: a crosshair across the graph (a wide one stands out from the rows'
// frames), a vertical line (its y only remembered) or a point marker.
enum class CursorStyle { Crosshair, WideCrosshair, Vertical, Circle, Square };

// The titles of a graph's axes, each with a short form for a graph too small for the full one.
struct GraphTitles {
    QString x;
    QString xShort;
    QString y;
    QString yShort;
};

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

// The name of the buffered layer that holds what moves from cycle to cycle: the cursors and the
// live curves. Everything else (grid, axes, teach vectors, bands) lies on the layers below it,
// which share one buffer that is drawn only when something on them changed.
inline constexpr const char* kMovingLayer = "overlay";

// A display graph: data plots, shapes (teach vectors, exposure bands) and numbered cursors over a
// QCustomPlot set up for speed: nothing antialiased, pens of width 1 (2 for a dashed mark), opaque
// fills, and a queued
// replot only while the graph can be seen (a graph that comes into view replots itself). A redraw
// that changed nothing but the moving layer replots that layer alone.
class DisplayGraph {
  public:
    DisplayGraph(QCustomPlot* plot, std::span<const CursorSpec> cursors);

    QCustomPlot* plot() const { return plot_; }

    // Deletes every data plot and every shape; the cursors stay.
    void clearPlots();
    void clearShapes();
    void addShape(const PlotShape& shape);
    // Exactly these shapes; the same shapes as before leave the static layer alone.
    void showShapes(std::span<const PlotShape> shapes);
    std::size_t shapeCount() const { return shapes_.size(); }
    const std::vector<PlotShape>& shapes() const { return shapeSpecs_; }

    // Plot `index` (0-based), made to exist on the moving layer; plots above `count` are deleted.
    QCPGraph* dataPlot(int index, int count);

    // cursor(1) is the first cursor.
    GraphCursor& cursor(int number);
    int cursorCount() const { return static_cast<int>(cursors_.size()); }

    void setXRange(AxisRange range);
    void setYRange(AxisRange range);
    // Tick labels of the x axis read value * scale (FREQ axes in tenths of a line).
    void setXLabelScale(double scale);
    double xLabelScale() const;

    // Redraws once, queued; a hidden graph waits until it is shown. Only the moving layer is
    // drawn again unless an axis range, a label scale or a shape changed since the last redraw.
    void redraw();
    void setTitles(const GraphTitles& titles);
    const GraphTitles& titles() const;
    // Called after every redraw asked of this graph, hidden or not; one follower at a time
    // (a larger view of the graph), none when empty.
    void setFollower(std::function<void()> follower);
    // Something this class does not see changed on the static layers (a title, a colour).
    void staticChanged();

    // How often the whole graph and the moving layer alone were drawn.
    long fullReplots() const;
    long movingReplots() const;

  private:
    QCustomPlot* plot_;
    LayeredReplot* replot_;
    std::vector<QCPAbstractItem*> shapes_;
    std::vector<PlotShape> shapeSpecs_;
    std::vector<GraphCursor> cursors_;
    QSharedPointer<ScaledTicker> ticker_;
    QSharedPointer<ScaledTicker> yTicker_;
};

QColor toQColor(Rgb rgb);

}  // namespace kavrel
