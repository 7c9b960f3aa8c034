/*
 * Checks the small state machine that delays a teach request until the part rests. Each call of
 * cycle passes whether a request was raised, whether the part is steady and the current time, and
 * returns the step to take. A request made while steady is served at once, and one made while
 * changing is held until a steady cycle or the time-out. The held request lives in the object
 * between calls, so the order of the cycles matters.
 */
#include "core/teach/steady_teach.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

using Step = SteadyTeach::Step;
using std::chrono::milliseconds;

struct Cycle {
    int ms;
    bool raised;
    bool steady;
    Step step;
};

struct Sequence {
    const char* what;
    std::vector<Cycle> cycles;
};

TEST(SteadyTeach, ATeachRaisedWhileChangingWaitsForTheFirstSteadyCycle) {
    // The time-out runs from the first press: with presses at 0 and 9000 ms it still ends at 10000
    // ms. After GiveUp the request is gone, so a steady cycle at 10010 ms releases nothing.
    const Sequence sequences[] = {
        {"steady at once", {{0, false, true, Step::Nothing}, {10, true, true, Step::Serve}}},
        {"held, then served when the part rests",
         {{0, true, false, Step::Hold},
          {10, false, false, Step::Waiting},
          {20, false, true, Step::Release},
          {30, false, true, Step::Nothing}}},
        {"a second press merges and keeps the first time-out",
         {{0, true, false, Step::Hold},
          {9000, true, false, Step::Hold},
          {9990, false, false, Step::Waiting},
          {10000, false, false, Step::GiveUp},
          {10010, false, true, Step::Nothing}}},
        {"never settles",
         {{0, true, false, Step::Hold},
          {5000, false, false, Step::Waiting},
          {10000, false, false, Step::GiveUp},
          {10010, false, false, Step::Nothing}}},
        {"a press when steady while one is held serves it",
         {{0, true, false, Step::Hold},
          {10, true, true, Step::Serve},
          {20, false, true, Step::Nothing}}},
    };
    for (const auto& s : sequences) {
        // A new object per sequence, so no held request carries over into the next one.
        SteadyTeach teach;
        const SteadyTeach::Clock::time_point t0{};
        for (const Cycle& c : s.cycles)
            EXPECT_EQ(teach.cycle(c.raised, c.steady, t0 + milliseconds(c.ms)), c.step)
                << s.what << " at " << c.ms << " ms";
    }
}

TEST(SteadyTeach, TheEndOfTheLoopDropsAHeldTeach) {
    SteadyTeach teach;
    const SteadyTeach::Clock::time_point t0{};
    EXPECT_FALSE(teach.cancel());
    teach.cycle(true, false, t0);
    EXPECT_TRUE(teach.holding());
    EXPECT_TRUE(teach.cancel());
    EXPECT_FALSE(teach.holding());
    // A steady cycle would release a held teach; Nothing shows that cancel removed it.
    EXPECT_EQ(teach.cycle(false, true, t0 + milliseconds(10)), Step::Nothing);
}

}  // namespace
}  // namespace kavrel
