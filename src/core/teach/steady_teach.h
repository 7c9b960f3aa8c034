#pragma once

#include <chrono>
#include <optional>

namespace kavrel {

// How long a TEACH held for a steady part waits before it is given up.
inline constexpr std::chrono::seconds kSteadyTeachTimeout{10};

// "Teach when steady": a TEACH raised while the part is changing is held back and served at the
// first steady cycle, or given up after kSteadyTeachTimeout. The loop asks once per cycle,
// before it serves its request flags.
class SteadyTeach {
  public:
    using Clock = std::chrono::steady_clock;

    enum class Step {
        Nothing,  // no TEACH raised or held
        Serve,    // the raised TEACH is served now: the part is steady
        Hold,     // a TEACH was raised while changing: take the flag back and hold it
        Waiting,  // the held TEACH still waits
        Release,  // the part is steady now: raise the held TEACH again
        GiveUp,   // the part did not settle in time: the held TEACH is dropped
    };

    // `raised`: the loop's teach flag is set this cycle; `steady`: the part is steady now.
    Step cycle(bool raised, bool steady, Clock::time_point now);
    // The loop ended: a held TEACH is dropped; true when there was one.
    bool cancel();
    bool holding() const { return heldSince_.has_value(); }

  private:
    std::optional<Clock::time_point> heldSince_;
};

}  // namespace kavrel
