#include "core/acquisition/redraw_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

using namespace std::chrono_literals;
using Clock = RedrawPacing::Clock;

// No held cycle waits.
constexpr Clock::time_point kNothingHeld = Clock::time_point::max();

constexpr DisplayedView kOverview{0, 0, 5};

// One cycle of a scripted loop: when it arrives, in which view, and what the pacing must say.
struct Arrival {
    std::chrono::microseconds at;
    DisplayedView view;
    bool drawNow;
    std::chrono::microseconds wait;
};

struct Script {
    const char* name;
    std::vector<Arrival> arrivals;
};

// The caller's side as the window plays it: a cycle drawn at once is reported drawn; a held cycle
// is drawn when its wait is over, unless a later arrival comes first.
void play(const Script& script) {
    RedrawPacing pacing(16ms);
    const Clock::time_point start{};
    Clock::time_point heldDue = kNothingHeld;
    DisplayedView heldView;
    for (std::size_t i = 0; i < script.arrivals.size(); ++i) {
        const Arrival& a = script.arrivals[i];
        const Clock::time_point now = start + a.at;
        if (heldDue <= now) {
            pacing.drawn(heldDue, heldView);
            heldDue = kNothingHeld;
        }
        const RedrawPacing::Decision d = pacing.cycleArrived(now, a.view);
        EXPECT_EQ(d.drawNow, a.drawNow) << script.name << ", cycle " << i;
        EXPECT_EQ(pacing.holding(), !a.drawNow) << script.name << ", cycle " << i;
        if (d.drawNow) {
            EXPECT_EQ(d.wait, Clock::duration::zero()) << script.name << ", cycle " << i;
            pacing.drawn(now, a.view);
            heldDue = kNothingHeld;
        } else {
            EXPECT_EQ(d.wait, a.wait) << script.name << ", cycle " << i;
            if (heldDue == kNothingHeld) heldDue = now + d.wait;
            heldView = a.view;
        }
    }
}

TEST(RedrawPacing, DrawsSlowCyclesAtOnceAndHoldsFastOnesForTheEndOfTheFrame) {
    const std::vector<Script> scripts = {
        {"serial pace: every cycle a frame or more apart",
         {{0us, kOverview, true, 0us},
          {100'000us, kOverview, true, 0us},
          {200'000us, kOverview, true, 0us},
          {216'000us, kOverview, true, 0us}}},
        {"TCP pace: the first at once, the rest of the frame held",
         {{0us, kOverview, true, 0us},
          {1'000us, kOverview, false, 15'000us},
          {2'000us, kOverview, false, 14'000us},
          {15'999us, kOverview, false, 1us},
          // The held cycle was drawn at 16 ms by its timer; the next frame runs from there.
          {18'000us, kOverview, false, 14'000us},
          {48'000us, kOverview, true, 0us}}},
        {"a page switch is drawn at once",
         {{0us, kOverview, true, 0us},
          {1'000us, kOverview, false, 15'000us},
          {2'000us, {4, 0, 5}, true, 0us},
          {3'000us, {4, 0, 5}, false, 15'000us}}},
        {"a changed set or calculation mode is drawn at once",
         {{0us, kOverview, true, 0us},
          {1'000us, {0, 1, 5}, true, 0us},
          {2'000us, {0, 1, 13}, true, 0us},
          {3'000us, {0, 1, 13}, false, 15'000us}}},
    };
    for (const Script& script : scripts) play(script);
}

TEST(RedrawPacing, ARestartedLoopDrawsItsFirstCycleAtOnce) {
    RedrawPacing pacing(16ms);
    const Clock::time_point start{};
    ASSERT_TRUE(pacing.cycleArrived(start, kOverview).drawNow);
    pacing.drawn(start, kOverview);
    EXPECT_FALSE(pacing.cycleArrived(start + 1ms, kOverview).drawNow);
    pacing.restart();
    EXPECT_FALSE(pacing.holding());
    EXPECT_TRUE(pacing.cycleArrived(start + 2ms, kOverview).drawNow);
}

TEST(RedrawPacing, NeverDrawsTwiceInOneFrameAtAnyArrivalRate) {
    // Cycles every 0.3 ms for a second; the caller draws at once when told and the held cycle
    // when its wait is over: the redraws keep a frame apart and still come once per frame.
    RedrawPacing pacing(16ms);
    const Clock::time_point start{};
    std::vector<Clock::time_point> draws;
    Clock::time_point heldDue = kNothingHeld;
    for (auto t = 0us; t < 1s; t += 300us) {
        const Clock::time_point now = start + t;
        if (heldDue <= now) {
            pacing.drawn(heldDue, kOverview);
            draws.push_back(heldDue);
            heldDue = kNothingHeld;
        }
        const RedrawPacing::Decision d = pacing.cycleArrived(now, kOverview);
        if (d.drawNow) {
            pacing.drawn(now, kOverview);
            draws.push_back(now);
        } else if (heldDue == kNothingHeld) {
            heldDue = now + d.wait;
        }
    }
    ASSERT_GE(draws.size(), 2u);
    for (std::size_t i = 1; i < draws.size(); ++i)
        EXPECT_GE(draws[i] - draws[i - 1], 16ms) << "redraw " << i;
    EXPECT_GE(draws.size(), 60u);
    EXPECT_LE(draws.size(), 63u);
}

TEST(ReadoutPacing, ShowsReadoutsOncePerPeriodAndSaysWhenHeldOnesAreDue) {
    // Drawings at screen frames: the readouts come with the first, then with the first drawing
    // a period after the last readouts; a drawing between says how long its readouts wait.
    struct Step {
        std::chrono::milliseconds at;
        bool due;
        std::chrono::milliseconds remaining;
    };
    const std::vector<Step> steps = {
        {0ms, true, 0ms},   {17ms, false, 83ms},  {33ms, false, 67ms}, {99ms, false, 1ms},
        {100ms, true, 0ms}, {116ms, false, 84ms}, {250ms, true, 0ms},  {251ms, false, 99ms},
    };
    ReadoutPacing pacing(100ms);
    const Clock::time_point start{};
    for (const Step& step : steps) {
        const Clock::time_point now = start + step.at;
        EXPECT_EQ(pacing.due(now), step.due) << step.at.count() << " ms";
        EXPECT_EQ(pacing.remaining(now), step.remaining) << step.at.count() << " ms";
        if (step.due) pacing.shown(now);
    }
    // A new loop shows its first readouts at once.
    pacing.restart();
    EXPECT_TRUE(pacing.due(start + 252ms));
}

}  // namespace
}  // namespace kavrel
