#include "window/widgets/layered_plot.h"

#include <QPainter>

LayeredPlot::LayeredPlot(QWidget* parent) : QCustomPlot(parent) {
    // The static picture covers the whole widget, so nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Marked before the buffers are drawn: a replot that repaints at once finds it stale.
    connect(this, &QCustomPlot::beforeReplot, this, [this] { staticStale_ = true; });
}

void LayeredPlot::composeStatic() {
    const double ratio = bufferDevicePixelRatio();
    // The raster backing store's own format, so that putting the picture on it copies lines.
    static_ = QImage(viewport().size() * ratio, QImage::Format_ARGB32_Premultiplied);
    static_.setDevicePixelRatio(ratio);
    static_.fill(mBackgroundBrush.style() == Qt::SolidPattern ? mBackgroundBrush.color()
                                                              : QColor(Qt::white));
    {
        QCPPainter painter(&static_);
        if (mBackgroundBrush.style() != Qt::NoBrush && mBackgroundBrush.style() != Qt::SolidPattern)
            painter.fillRect(viewport(), mBackgroundBrush);
        drawBackground(&painter);
        for (qsizetype i = 0; i + 1 < mPaintBuffers.size(); ++i)
            mPaintBuffers.at(i)->draw(&painter);
    }
    staticStale_ = false;
    ++staticCompositions_;
}

void LayeredPlot::paintEvent(QPaintEvent* event) {
    // A new pixel ratio (the window moved to another screen) rebuilds every buffer first.
    if (!qFuzzyCompare(bufferDevicePixelRatio(), devicePixelRatioF()) || mPaintBuffers.isEmpty()) {
        QCustomPlot::paintEvent(event);
        return;
    }
    if (staticStale_ || static_.size() != viewport().size() * bufferDevicePixelRatio())
        composeStatic();
    QCPPainter painter(this);
    if (!painter.isActive()) return;
    // The picture is opaque: copied, not blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, static_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    mPaintBuffers.last()->draw(&painter);
}
