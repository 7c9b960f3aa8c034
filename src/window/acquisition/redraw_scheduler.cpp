/*
 * Sends graphs and readouts through two separate pacers that share one stored drawing, latest_. A
 * new cycle is drawn at once or left to frameEnd_; readouts that a graph drawing leaves behind
 * wait for readoutEnd_. Timers and direct calls alike end in run(), which calls the drawing and
 * then tells the pacers when it finished.
 */
#include "window/acquisition/redraw_scheduler.h"

#include <chrono>
#include <utility>

namespace kavrel {

RedrawScheduler::RedrawScheduler(std::function<DisplayedView()> view) : view_(std::move(view)) {
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameEnd_, &QTimer::timeout, [this] {
        if (pacing_.holding()) draw();
    });
    readoutEnd_.setSingleShot(true);
    QObject::connect(&readoutEnd_, &QTimer::timeout, [this] { drawReadouts(); });
}

void RedrawScheduler::cycleTaken(Drawing drawing) {
    ++cyclesTaken_;
    latest_ = std::move(drawing);
    readoutsHeld_ = true;
    const RedrawPacing::Decision decision =
        pacing_.cycleArrived(RedrawPacing::Clock::now(), view_());
    if (decision.drawNow) {
        draw();
        return;
    }
    // A running timer is left alone, so cycles that arrive faster than frames cannot keep pushing
    // the drawing back. Rounding up, 3.2 ms to 4 ms for example, keeps the timer from being set
    // shorter than the wait.
    if (!frameEnd_.isActive())
        frameEnd_.start(std::chrono::ceil<std::chrono::milliseconds>(decision.wait));
}

void RedrawScheduler::drawHeldNow() {
    if (pacing_.holding())
        drawWhole();
    else if (readoutsHeld_)
        drawReadouts();
}

void RedrawScheduler::redrawLatest() {
    if (latest_) drawWhole();
}

void RedrawScheduler::restart() {
    frameEnd_.stop();
    readoutEnd_.stop();
    pacing_.restart();
    readoutPacing_.restart();
    latest_ = nullptr;
    readoutsHeld_ = false;
}

void RedrawScheduler::draw() {
    const auto now = ReadoutPacing::Clock::now();
    const bool readouts = readoutsHeld_ && readoutPacing_.due(now);
    run({true, readouts});
    if (readoutsHeld_ && !readoutEnd_.isActive())
        readoutEnd_.start(std::chrono::ceil<std::chrono::milliseconds>(
            readoutPacing_.remaining(ReadoutPacing::Clock::now())));
}

void RedrawScheduler::drawWhole() {
    run({true, true});
}

void RedrawScheduler::drawReadouts() {
    if (readoutsHeld_ && latest_) run({false, true});
}

void RedrawScheduler::run(DrawParts parts) {
    if (parts.graphs) {
        frameEnd_.stop();
        ++redraws_;
    }
    if (parts.readouts) {
        readoutEnd_.stop();
        ++readoutDrawings_;
    }
    latest_(parts);
    // Read after the drawing, so the pacers are given the end of the drawing and not its start.
    const auto now = RedrawPacing::Clock::now();
    if (parts.graphs) pacing_.drawn(now, view_());
    if (parts.readouts) {
        readoutPacing_.shown(now);
        readoutsHeld_ = false;
    }
}

}  // namespace kavrel
