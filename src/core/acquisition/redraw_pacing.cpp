/*
 * Decides when a cycle's graphs and readouts go to the screen, working only from the times passed
 * in. Each pacer measures from its last reported drawing, so callers must report back through
 * drawn() or shown().
 */
#include "core/acquisition/redraw_pacing.h"

namespace kavrel {

RedrawPacing::Decision RedrawPacing::cycleArrived(Clock::time_point now,
                                                  const DisplayedView& view) {
    const Clock::duration sinceDraw = now - lastDraw_;
    if (!everDrawn_ || view != lastView_ || sinceDraw >= frame_) {
        holding_ = false;
        return {true, {}};
    }
    holding_ = true;
    // A cycle 6 ms after the last redraw waits the remaining 10.7 ms or so of a 16.7 ms frame.
    return {false, frame_ - sinceDraw};
}

void RedrawPacing::drawn(Clock::time_point now, const DisplayedView& view) {
    everDrawn_ = true;
    holding_ = false;
    lastDraw_ = now;
    lastView_ = view;
}

void RedrawPacing::restart() {
    everDrawn_ = false;
    holding_ = false;
}

bool ReadoutPacing::due(Clock::time_point now) const {
    return !everShown_ || now - lastShown_ >= period_;
}

ReadoutPacing::Clock::duration ReadoutPacing::remaining(Clock::time_point now) const {
    return due(now) ? Clock::duration::zero() : period_ - (now - lastShown_);
}

void ReadoutPacing::shown(Clock::time_point now) {
    everShown_ = true;
    lastShown_ = now;
}

}  // namespace kavrel
