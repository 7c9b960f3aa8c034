/*
 * Draws a graph that changes with each acquisition cycle without repainting its grid, axes and
 * shapes when only curves or cursors moved. DisplayGraph edits the plot's items, ranges and
 * labels, and LayeredReplot remembers in staticChanged_ whether anything below the moving layer
 * changed. That flag decides between a full replot and one of the moving layer alone, and a
 * finished full replot clears it. The setters draw nothing themselves, so a caller sets data,
 * ranges and cursors first and calls redraw() last.
 */
#include "window/acquisition/display_graph.h"

#include <QEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/acquisition/axis_ticks.h"
#include "qcustomplot.h"

namespace kavrel {

// Tick labels multiplied by a factor, so an axis in spectrum lines reads in tenths, at a step
// that leaves each label room beside its neighbours on the axis as long as the graph now is.
class ScaledTicker : public QCPAxisTicker {
  public:
    explicit ScaledTicker(QCPAxis* axis) : axis_(axis) {}

    // Factor from axis coordinate to label text: with 10, the tick at 12.5 reads 125. QCustomPlot
    // is not told when it changes, so whoever sets it must also flag the static layers.
    double scale = 1.0;

  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override {
        // Only the text is scaled; the tick itself stays at its unscaled coordinate.
        return QCPAxisTicker::getTickLabel(tick * scale, locale, formatChar, precision);
    }

    // QCustomPlot asks for the step whenever it sets up the ticks, so the room is measured from
    // the axis rect of that moment and a resized graph gets a fitting step.
    double getTickStep(const QCPRange& range) override {
        const QFontMetrics metrics(axis_->tickLabelFont());
        const bool horizontal = axis_->orientation() == Qt::Horizontal;
        const AxisRange shown{range.lower, range.upper};
        const QRect rect = axis_->axisRect()->rect();
        TickRoom room;
        room.axisPixels = horizontal ? rect.width() : rect.height();
        // Labels side by side collide by their width, labels above one another by their height, so
        // the two orientations measure different things.
        room.labelPixels = horizontal ? widestLabelDigits(shown, scale) *
                                            metrics.horizontalAdvance(QLatin1Char('0'))
                                      : metrics.height();
        room.gapPixels =
            horizontal ? 3 * metrics.horizontalAdvance(QLatin1Char('0')) : metrics.height();
        // Counts and tenths of a line step by whole label units; a narrow axis in milliseconds
        // by tenths.
        const double smallest = scale == 1.0 && range.size() < 5.0 ? 0.1 : 1.0;
        // With scale 1 a range of 0 to 4 may step by 0.1, while 0 to 5 is already held to 1.0
        // because the comparison is strict. With scale 10 the smallest step is 1.0 for any range.
        return readableTickStep(shown, scale, room, smallest);
    }

  private:
    // Not owned. Its font, orientation and rectangle are read anew for each step.
    QCPAxis* axis_;
};

namespace {

// In pixels. It shapes the circle and square markers; a crosshair tracer spans the axis rect
// whatever its size.
constexpr double kCursorMarkerSize = 7.0;
// Room beside a title for the tick labels of the other axis.
constexpr int kTitleMarginPixels = 40;

}  // namespace

// Decides per redraw whether the whole graph or its moving layer alone is drawn, and queues that
// drawing once however often a cycle asks for it. A graph whose drawing was skipped while hidden
// draws itself when it comes into view; a graph that changed its size fits its ticks to it.
class LayeredReplot : public QObject {
  public:
    // The plot becomes the parent and deletes this object, which is why DisplayGraph can keep a
    // plain pointer to it.
    explicit LayeredReplot(QCustomPlot* plot) : QObject(plot), plot_(plot) {
        plot->installEventFilter(this);
        // A buffered layer has its own paint buffer. On a layer without one, QCPLayer::replot()
        // falls back to replotting the whole plot and the cheap path would gain nothing.
        plot->layer(QString::fromLatin1(kMovingLayer))->setMode(QCPLayer::lmBuffered);
        // A new range moves the grid, the ticks and every shape. QCPAxis emits rangeChanged only
        // when the range really differs, so setting the same range each cycle keeps the cheap
        // path.
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis})
            QObject::connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                             [this] { staticChanged_ = true; });
        // Emitted after a full replot whatever caused it, but not after a single layer's replot,
        // so the flag is cleared only once the static layers have been drawn.
        QObject::connect(plot, &QCustomPlot::afterReplot, this, [this] {
            ++fullReplots_;
            staticChanged_ = false;
        });
    }

    void staticChanged() { staticChanged_ = true; }

    void setTitles(const GraphTitles& titles) {
        titles_ = titles;
        fitTitles();
    }
    const GraphTitles& titles() const { return titles_; }

    // Called by DisplayGraph::redraw(), not by this class, so a hidden graph's follower still
    // hears of each redraw.
    std::function<void()> follower;

    // A hidden graph returns with staticChanged_ untouched; the Show event later queues the full
    // replot that catches up.
    void redraw() {
        if (!plot_->isVisible()) return;
        if (staticChanged_) {
            plot_->replot(QCustomPlot::rpQueuedReplot);
            return;
        }
        if (movingQueued_) return;
        // Set until replotMoving() starts, so three redraws asked before the event loop runs again
        // give one drawing.
        movingQueued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { replotMoving(); }, Qt::QueuedConnection);
    }

    long fullReplots() const { return fullReplots_; }
    long movingReplots() const { return movingReplots_; }

  protected:
    // Returns false in each case, so the plot still handles the event itself after this look at
    // it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != plot_) return false;
        if (event->type() == QEvent::Resize) {
            fitTitles();
            staticChanged_ = true;
        }
        if (event->type() == QEvent::Show) plot_->replot(QCustomPlot::rpQueuedReplot);
        return false;
    }

  private:
    // The full title where it fits along its axis, else the short one, so no title is cut.
    void fitTitles() {
        // The text is measured in the axis's own label font, so that font has to be set before the
        // titles are fitted.
        auto fit = [](QCPAxis* axis, const QString& full, const QString& brief, int length) {
            const QFontMetrics metrics(axis->labelFont());
            const QString& title = metrics.horizontalAdvance(full) <= length ? full : brief;
            if (axis->label() != title) axis->setLabel(title);
        };
        // The axis rect is not laid out before the first replot; the widget's size bounds it.
        fit(plot_->xAxis, titles_.x, titles_.xShort, plot_->width() - kTitleMarginPixels);
        // The y title runs along the axis, so the height bounds it: a plot 200 pixels high leaves
        // 160 for the full title.
        fit(plot_->yAxis, titles_.y, titles_.yShort, plot_->height() - kTitleMarginPixels);
    }

    void replotMoving() {
        // Cleared before anything else, so a redraw asked from here on queues a new call instead
        // of being swallowed.
        movingQueued_ = false;
        // A full replot queued since has drawn the moving layer too, or will.
        if (staticChanged_ || !plot_->isVisible()) {
            // A range may have changed after this call was queued. Drawing the moving layer alone
            // would then lay curves in new coordinates over the old grid.
            if (staticChanged_ && plot_->isVisible()) plot_->replot(QCustomPlot::rpQueuedReplot);
            return;
        }
        ++movingReplots_;
        plot_->layer(QString::fromLatin1(kMovingLayer))->replot();
    }

    QCustomPlot* plot_;
    GraphTitles titles_;
    // Starts true because the first drawing has to fill all layers.
    bool staticChanged_ = true;
    bool movingQueued_ = false;
    long fullReplots_ = 0;
    long movingReplots_ = 0;
};

namespace {

QPen cursorPen(const QColor& colour, CursorStyle style) {
    QPen pen(colour, style == CursorStyle::WideCrosshair ? 2 : 1);
    if (style == CursorStyle::Vertical) pen.setStyle(Qt::DashLine);
    return pen;
}

}  // namespace

// QColor::fromRgb ignores the alpha byte, so a value such as 0xD00000, whose top byte is zero,
// still gives an opaque colour.
QColor toQColor(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Exactly one of line_ and tracer_ is set here, and the other methods tell the two kinds apart by
// testing line_. The item belongs to the plot, not to the cursor.
GraphCursor::GraphCursor(QCustomPlot* plot, CursorStyle style, const QColor& colour)
    : style_(style) {
    if (style == CursorStyle::Vertical) {
        line_ = new QCPItemStraightLine(plot);
        line_->setPen(cursorPen(colour, style));
        line_->setSelectable(false);
        line_->setLayer(QStringLiteral("overlay"));
    } else {
        tracer_ = new QCPItemTracer(plot);
        tracer_->setPen(cursorPen(colour, style));
        tracer_->setSize(kCursorMarkerSize);
        tracer_->setSelectable(false);
        tracer_->setLayer(QStringLiteral("overlay"));
        switch (style) {
            case CursorStyle::Crosshair:
            case CursorStyle::WideCrosshair:
                tracer_->setStyle(QCPItemTracer::tsCrosshair);
                break;
            case CursorStyle::Circle:
                tracer_->setStyle(QCPItemTracer::tsCircle);
                break;
            // Only Square gets here, since Vertical took the other branch. It is the one marker
            // with a filled body.
            default:
                tracer_->setStyle(QCPItemTracer::tsSquare);
                tracer_->setBrush(QBrush(colour));
                break;
        }
    }
    moveTo({0.0, 0.0});
}

void GraphCursor::moveTo(PlotPoint point) {
    position_ = point;
    if (line_) {
        // A straight line item runs endlessly through its two points. Sharing x makes it vertical,
        // and the y values 0 and 1 only have to differ.
        line_->point1->setCoords(point.x, 0.0);
        line_->point2->setCoords(point.x, 1.0);
    } else {
        tracer_->position->setCoords(point.x, point.y);
    }
}

// For a vertical line only the horizontal distance counts. With the cursor drawn at (100, 50) and
// the mouse at (103, 54), a line gives 3 and a marker gives 5.
double GraphCursor::distanceTo(double pixelX, double pixelY) const {
    const QPointF at = line_ ? line_->point1->pixelPosition() : tracer_->position->pixelPosition();
    if (line_) return std::abs(at.x() - pixelX);
    return std::hypot(at.x() - pixelX, at.y() - pixelY);
}

// The plot must outlive this object, because the cursors, shapes and the LayeredReplot all belong
// to it.
DisplayGraph::DisplayGraph(QCustomPlot* plot, std::span<const CursorSpec> cursors)
    : plot_(plot),
      replot_(new LayeredReplot(plot)),
      ticker_(new ScaledTicker(plot->xAxis)),
      yTicker_(new ScaledTicker(plot->yAxis)) {
    plot_->setNotAntialiasedElements(QCP::aeAll);
    plot_->setAntialiasedElements(QCP::aeNone);
    plot_->setPlottingHint(QCP::phCacheLabels, true);
    plot_->setAutoAddPlottableToLegend(false);
    plot_->xAxis->setTicker(ticker_);
    plot_->yAxis->setTicker(yTicker_);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        QFont font = axis->tickLabelFont();
        // Relative to the font the plot already has (10 points become 8), so setting up the same
        // plot twice would shrink it twice.
        font.setPointSizeF(font.pointSizeF() * 0.8);
        axis->setTickLabelFont(font);
        QFont title = axis->labelFont();
        title.setPointSizeF(title.pointSizeF() * 0.85);
        axis->setLabelFont(title);
    }
    cursors_.reserve(cursors.size());
    for (const CursorSpec& spec : cursors)
        cursors_.emplace_back(plot_, spec.style, toQColor(spec.colour));
}

// The data plots lie on the moving layer and need no static flag; clearShapes() sets it when there
// were shapes to remove.
void DisplayGraph::clearPlots() {
    plot_->clearGraphs();
    clearShapes();
}

void DisplayGraph::clearShapes() {
    if (shapes_.empty()) return;
    // removeItem() deletes the item, so the pointers in shapes_ are dead until the vector is
    // cleared below.
    for (QCPAbstractItem* item : shapes_) plot_->removeItem(item);
    shapes_.clear();
    shapeSpecs_.clear();
    replot_->staticChanged();
}

// The comparison goes by order too: the same shapes in another order are built anew. The span must
// not be a part of shapes(), since clearShapes() empties that vector before the span is read
// again.
void DisplayGraph::showShapes(std::span<const PlotShape> shapes) {
    if (std::equal(shapes.begin(), shapes.end(), shapeSpecs_.begin(), shapeSpecs_.end())) return;
    clearShapes();
    for (const PlotShape& shape : shapes) addShape(shape);
}

void DisplayGraph::addShape(const PlotShape& shape) {
    QPen frame(toQColor(shape.frame), 1);
    if (shape.frameStyle == FrameStyle::DashedWide) {
        // Short dashes with wide gaps: the row's own frame under the mark still shows its colour.
        frame.setWidth(2);
        // The pattern counts in pen widths: at width 2, the values 2 and 3 mean 4 and 6 pixels
        // before the pen's caps are added.
        frame.setDashPattern({2.0, 3.0});
    }
    const QBrush fill = shape.fill ? QBrush(toQColor(*shape.fill)) : QBrush(Qt::NoBrush);
    // Coordinates grow upwards on the y axis, so the top left corner takes the largest y and the
    // bottom right one the smallest.
    auto place = [&](QCPItemPosition* topLeft, QCPItemPosition* bottomRight) {
        topLeft->setCoords(shape.x.min, shape.y.max);
        bottomRight->setCoords(shape.x.max, shape.y.min);
    };
    if (shape.kind == ShapeKind::Rectangle) {
        auto* rect = new QCPItemRect(plot_);
        rect->setPen(frame);
        rect->setBrush(fill);
        place(rect->topLeft, rect->bottomRight);
        rect->setSelectable(false);
        shapes_.push_back(rect);
    } else {
        auto* ellipse = new QCPItemEllipse(plot_);
        ellipse->setPen(frame);
        ellipse->setBrush(fill);
        place(ellipse->topLeft, ellipse->bottomRight);
        ellipse->setSelectable(false);
        shapes_.push_back(ellipse);
    }
    // Shapes lie on the static layers, under the cursors.
    shapes_.back()->setLayer(QStringLiteral("main"));
    // Kept in step with shapes_, entry for entry, so showShapes() can compare without asking the
    // plot's items.
    shapeSpecs_.push_back(shape);
    replot_->staticChanged();
}

// The index must be below count. Going from one plot to two keeps plot 0 and adds one; going back
// deletes the last.
QCPGraph* DisplayGraph::dataPlot(int index, int count) {
    while (plot_->graphCount() > count) plot_->removeGraph(plot_->graphCount() - 1);
    while (plot_->graphCount() < count) {
        QCPGraph* added = plot_->addGraph();
        // A new graph starts on the plot's current layer. Left there, it would not be redrawn by a
        // replot of the moving layer.
        added->setLayer(QString::fromLatin1(kMovingLayer));
    }
    return plot_->graph(index);
}

// Numbers start at 1. Number 0 wraps to a huge index, so at() throws instead of returning a wrong
// cursor.
GraphCursor& DisplayGraph::cursor(int number) {
    return cursors_.at(static_cast<std::size_t>(number - 1));
}

void DisplayGraph::setXRange(AxisRange range) {
    plot_->xAxis->setRange(range.min, range.max);
}

void DisplayGraph::setYRange(AxisRange range) {
    plot_->yAxis->setRange(range.min, range.max);
}

void DisplayGraph::setXLabelScale(double scale) {
    if (ticker_->scale == scale) return;
    ticker_->scale = scale;
    replot_->staticChanged();
}

double DisplayGraph::xLabelScale() const {
    return ticker_->scale;
}

// The follower runs right after the request, before the queued drawing has happened.
void DisplayGraph::redraw() {
    replot_->redraw();
    if (replot_->follower) replot_->follower();
}

const GraphTitles& DisplayGraph::titles() const {
    return replot_->titles();
}

void DisplayGraph::setFollower(std::function<void()> follower) {
    replot_->follower = std::move(follower);
}

void DisplayGraph::staticChanged() {
    replot_->staticChanged();
}

void DisplayGraph::setTitles(const GraphTitles& titles) {
    replot_->setTitles(titles);
    replot_->staticChanged();
}

long DisplayGraph::fullReplots() const {
    return replot_->fullReplots();
}

long DisplayGraph::movingReplots() const {
    return replot_->movingReplots();
}

}  // namespace kavrel
