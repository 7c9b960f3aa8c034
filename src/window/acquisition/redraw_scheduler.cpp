#include "window/acquisition/redraw_scheduler.h"

#include <chrono>
#include <utility>

namespace kavrel {

RedrawScheduler::RedrawScheduler(std::function<DisplayedView()> view) : view_(std::move(view)) {
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameEnd_, &QTimer::timeout, [this] { drawHeldNow(); });
}

void RedrawScheduler::cycleTaken(Drawing drawing) {
    ++cyclesTaken_;
    latest_ = std::move(drawing);
    const RedrawPacing::Decision decision =
        pacing_.cycleArrived(RedrawPacing::Clock::now(), view_());
    if (decision.drawNow) {
        draw();
        return;
    }
    if (!frameEnd_.isActive())
        frameEnd_.start(std::chrono::ceil<std::chrono::milliseconds>(decision.wait));
}

void RedrawScheduler::drawHeldNow() {
    if (pacing_.holding()) draw();
}

void RedrawScheduler::redrawLatest() {
    if (latest_) draw();
}

void RedrawScheduler::restart() {
    frameEnd_.stop();
    pacing_.restart();
    latest_ = nullptr;
}

void RedrawScheduler::draw() {
    frameEnd_.stop();
    ++redraws_;
    latest_();
    pacing_.drawn(RedrawPacing::Clock::now(), view_());
}

}  // namespace kavrel
