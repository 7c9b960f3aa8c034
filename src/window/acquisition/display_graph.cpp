#include "window/acquisition/display_graph.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

#include "qcustomplot.h"

namespace kavrel {

// Tick labels multiplied by a factor, so an axis in spectrum lines reads in tenths.
class ScaledTicker : public QCPAxisTicker {
  public:
    double scale = 1.0;

  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override {
        return QCPAxisTicker::getTickLabel(tick * scale, locale, formatChar, precision);
    }
};

namespace {

constexpr double kCursorMarkerSize = 7.0;
// Room a tick label takes along its axis, with the gap to its neighbour.
constexpr int kPixelsPerXTick = 60;
constexpr int kPixelsPerYTick = 36;

// As many ticks as the graph's size leaves room for, so the labels of the small evaluation
// graphs never run into each other; the axis ticker rounds the count to a readable step.
void fitTickCounts(QCustomPlot* plot) {
    plot->xAxis->ticker()->setTickCount(std::clamp(plot->width() / kPixelsPerXTick, 2, 4));
    plot->yAxis->ticker()->setTickCount(std::clamp(plot->height() / kPixelsPerYTick, 2, 5));
}

// A graph whose drawing was skipped while hidden draws itself when it comes into view; a graph
// that changed its size fits its ticks to it.
class ReplotWhenShown : public QObject {
  public:
    explicit ReplotWhenShown(QCustomPlot* plot) : QObject(plot), plot_(plot) {
        plot->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != plot_) return false;
        if (event->type() == QEvent::Resize) fitTickCounts(plot_);
        if (event->type() == QEvent::Show) plot_->replot(QCustomPlot::rpQueuedReplot);
        return false;
    }

  private:
    QCustomPlot* plot_;
};

QPen cursorPen(const QColor& colour, CursorStyle style) {
    QPen pen(colour, 1);
    if (style == CursorStyle::Vertical) pen.setStyle(Qt::DashLine);
    return pen;
}

}  // namespace

QColor toQColor(Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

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
                tracer_->setStyle(QCPItemTracer::tsCrosshair);
                break;
            case CursorStyle::Circle:
                tracer_->setStyle(QCPItemTracer::tsCircle);
                break;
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
        line_->point1->setCoords(point.x, 0.0);
        line_->point2->setCoords(point.x, 1.0);
    } else {
        tracer_->position->setCoords(point.x, point.y);
    }
}

double GraphCursor::distanceTo(double pixelX, double pixelY) const {
    const QPointF at = line_ ? line_->point1->pixelPosition() : tracer_->position->pixelPosition();
    if (line_) return std::abs(at.x() - pixelX);
    return std::hypot(at.x() - pixelX, at.y() - pixelY);
}

DisplayGraph::DisplayGraph(QCustomPlot* plot, std::span<const CursorSpec> cursors)
    : plot_(plot), ticker_(new ScaledTicker) {
    plot_->setNotAntialiasedElements(QCP::aeAll);
    plot_->setAntialiasedElements(QCP::aeNone);
    plot_->setPlottingHint(QCP::phFastPolylines, true);
    plot_->setPlottingHint(QCP::phCacheLabels, true);
    plot_->setAutoAddPlottableToLegend(false);
    plot_->xAxis->setTicker(ticker_);
    fitTickCounts(plot_);
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        QFont font = axis->tickLabelFont();
        font.setPointSizeF(font.pointSizeF() * 0.8);
        axis->setTickLabelFont(font);
    }
    new ReplotWhenShown(plot_);
    cursors_.reserve(cursors.size());
    for (const CursorSpec& spec : cursors)
        cursors_.emplace_back(plot_, spec.style, toQColor(spec.colour));
}

void DisplayGraph::clearPlots() {
    plot_->clearGraphs();
    clearShapes();
}

void DisplayGraph::clearShapes() {
    for (QCPAbstractItem* item : shapes_) plot_->removeItem(item);
    shapes_.clear();
}

void DisplayGraph::addShape(const PlotShape& shape) {
    const QPen frame(toQColor(shape.frame), 1);
    const QBrush fill = shape.fill ? QBrush(toQColor(*shape.fill)) : QBrush(Qt::NoBrush);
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
    // Shapes lie under the cursors, which sit on the overlay layer.
    shapes_.back()->setLayer(QStringLiteral("main"));
}

QCPGraph* DisplayGraph::dataPlot(int index, int count) {
    while (plot_->graphCount() > count) plot_->removeGraph(plot_->graphCount() - 1);
    while (plot_->graphCount() < count) plot_->addGraph();
    return plot_->graph(index);
}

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
    ticker_->scale = scale;
}

double DisplayGraph::xLabelScale() const {
    return ticker_->scale;
}

void DisplayGraph::redraw() {
    if (plot_->isVisible()) plot_->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace kavrel
