#include "core/teach/steady_teach.h"

namespace kavrel {

SteadyTeach::Step SteadyTeach::cycle(bool raised, bool steady, Clock::time_point now) {
    if (raised) {
        if (steady) {
            heldSince_.reset();
            return Step::Serve;
        }
        // A second press while one is held merges with it, as the loop's flag does; the
        // time-out counts from the first.
        if (!heldSince_) heldSince_ = now;
        return Step::Hold;
    }
    if (!heldSince_) return Step::Nothing;
    if (steady) {
        heldSince_.reset();
        return Step::Release;
    }
    if (now - *heldSince_ >= kSteadyTeachTimeout) {
        heldSince_.reset();
        return Step::GiveUp;
    }
    return Step::Waiting;
}

bool SteadyTeach::cancel() {
    const bool held = heldSince_.has_value();
    heldSince_.reset();
    return held;
}

}  // namespace kavrel
