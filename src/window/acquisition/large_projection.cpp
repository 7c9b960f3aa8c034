/*
 * Mirrors one source graph into a plot inside a dialog. Opening hooks a follower callback into the
 * source, and each call of it copies shapes, axis ranges, label scale and cursor positions before
 * redrawing. The source pointer marks whether a link exists, and closing the dialog, opening
 * another source or destruction clears it.
 */
#include "window/acquisition/large_projection.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "window/widgets/layered_plot.h"

namespace kavrel {
namespace {

constexpr int kLargeWidth = 820;
constexpr int kLargeHeight = 600;

}  // namespace

LargeProjection::LargeProjection(QWidget* parent, std::span<const CursorSpec> cursors)
    : dialog_(new QDialog(parent)) {
    dialog_->setObjectName(QStringLiteral("DIALOGprojectionLarge"));
    auto* plot = new LayeredPlot(dialog_);
    plot->setObjectName(QStringLiteral("GRAPHprojectionLarge"));
    auto* layout = new QVBoxLayout(dialog_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(plot);
    graph_ = std::make_unique<DisplayGraph>(plot, cursors);
    // The large view fits the screen it opens on, whatever the scale factor.
    QSize size(kLargeWidth, kLargeHeight);
    // On a screen with 800 by 600 available, the limit is 720 by 540, so both sides shrink; a
    // larger limit leaves 820 by 600.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog_->resize(size);
    QObject::connect(dialog_, &QDialog::finished, this, [this] { stopFollowing(); });
}

LargeProjection::~LargeProjection() {
    // The follower captures this object, so the source must drop it before the object goes.
    stopFollowing();
    delete dialog_;
}

void LargeProjection::open(DisplayGraph& source, const QString& title) {
    stopFollowing();
    // Set before follow(), which returns at once without a source.
    source_ = &source;
    const GraphTitles& titles = source.titles();
    graph_->setTitles({titles.x, titles.x, titles.y, titles.y});
    dialog_->setWindowTitle(title);
    source.setFollower([this] { follow(); });
    follow();
    dialog_->show();
    dialog_->raise();
}

void LargeProjection::close() {
    if (dialog_) dialog_->close();
    stopFollowing();
}

bool LargeProjection::isOpen() const {
    return dialog_ && dialog_->isVisible() && source_ != nullptr;
}

void LargeProjection::follow() {
    if (!source_) return;
    DisplayGraph& large = *graph_;
    const QCustomPlot* shown = source_->plot();
    large.showShapes(source_->shapes());
    large.setXRange({shown->xAxis->range().lower, shown->xAxis->range().upper});
    large.setYRange({shown->yAxis->range().lower, shown->yAxis->range().upper});
    large.setXLabelScale(source_->xLabelScale());
    // Cursors count from 1, and the smaller count keeps both graphs in range.
    for (int n = 1; n <= std::min(large.cursorCount(), source_->cursorCount()); ++n)
        large.cursor(n).moveTo(source_->cursor(n).position());
    large.redraw();
}

void LargeProjection::stopFollowing() {
    if (source_) source_->setFollower({});
    source_ = nullptr;
}

}  // namespace kavrel
