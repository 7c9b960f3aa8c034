/*
 * Checks the judgement of whether the part under the sensor is at rest, first on fixed windows of
 * samples and then on a SteadinessWatch fed over time. The samples carry a repeatable noise, so a
 * verdict is the same on every run. Times are counted from a fixed zero point and handed in with
 * each sample, so no test waits. The watch keeps a window of recent results, and it must be full
 * before anything counts as steady; from it come the verdict, the time since which the part rests
 * and the samples of that rest.
 */
#include "core/teach/steadiness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kavrel {
namespace {

using Clock = SteadinessWatch::Clock;
using std::chrono::milliseconds;

// A small deterministic noise of +-amplitude.
int wobble(int i, int amplitude) {
    return static_cast<int>(std::lround(amplitude * std::sin(i * 1.7)));
}

// The offsets 5 and 9 shift the noise of AMPL and EXPT against that of FREQ, so the features do
// not move in step. AREA, VLEN and DMMV stay constant.
FeatureSample part(int i, int freq, int ampl) {
    FeatureSample s;
    s.freq = static_cast<std::uint16_t>(freq + wobble(i, 3));
    s.ampl = static_cast<std::uint16_t>(ampl + wobble(i + 5, 4));
    s.area = 500;
    s.vlen = 300;
    s.dmmv = 40;
    s.exposureUs = static_cast<std::uint16_t>(1000 + wobble(i + 9, 10));
    return s;
}

struct WindowCase {
    const char* what;
    std::uint16_t calcMode;
    std::function<FeatureSample(int)> sample;
    bool steady;
};

TEST(Steadiness, AWindowIsSteadyWhenEveryComparedFeatureStaysInItsBand) {
    // The verdict has to tolerate single outliers and a second peak, yet react to a slide or to a
    // run of new values at the end. Only features the mode compares count: AMPL climbing from 200
    // to 449 leaves mode 0 steady, since that mode looks at FREQ alone.
    const WindowCase cases[] = {
        {"a resting part", 5, [](int i) { return part(i, 320, 200); }, true},
        {"FREQ jumping to another peak one cycle in twenty", 5,
         [](int i) {
             FeatureSample s = part(i, 320, 200);
             // Hits 13 of the 250 samples, the last at index 247, which is among the newest three
             // but stands alone there.
             if (i % 20 == 7) s.freq = 610;
             return s;
         },
         true},
        {"FREQ at its other peak one cycle in seven, twice running now and then", 5,
         [](int i) {
             FeatureSample s = part(i, 60, 130);
             // The second condition adds the sample right after a jump once in 35. It also falls
             // on 249 just after the jump at 248, so the window ends with two results at the other
             // peak and must still be steady.
             if (i % 7 == 3 || i % 35 == 4) s.freq = 10;
             return s;
         },
         true},
        {"the newest three results leave the usual values", 5,
         [](int i) { return part(i, 320, i >= 247 ? 240 : 200); }, false},
        {"the newest two results leave them: not yet a change", 5,
         [](int i) { return part(i, 320, i >= 248 ? 240 : 200); }, true},
        {"AMPL sliding as the next part comes in", 5,
         [](int i) { return part(i, 320, 200 + i / 4); }, false},
        {"FREQ sliding", 0, [](int i) { return part(i, 320 + i / 2, 200); }, false},
        {"a mode that ignores the sliding feature", 0, [](int i) { return part(i, 320, 200 + i); },
         true},
        {"EXPT regulated towards a new part in a mode with EXPT", 13,
         [](int i) {
             FeatureSample s = part(i, 320, 200);
             // Climbs from 1000 to 1996 µs, far beyond the noise of 10.
             s.exposureUs = static_cast<std::uint16_t>(1000 + 4 * i);
             return s;
         },
         false},
    };
    for (const auto& c : cases) {
        std::vector<FeatureSample> window;
        for (int i = 0; i < 250; ++i) window.push_back(c.sample(i));
        EXPECT_EQ(steadySamples(window, c.calcMode), c.steady) << c.what;
    }
    // No samples means no knowledge, which must not pass for rest.
    EXPECT_FALSE(steadySamples(std::vector<FeatureSample>{}, 5));
}

// A recorded stretch: part A rests for 2 s, a change-over of 0.4 s brings part B, which rests on.
FeatureSample lineAt(int ms) {
    if (ms < 2000) return part(ms, 320, 200);
    if (ms >= 2400) return part(ms, 500, 420);
    // Runs from 0 to 1 over the change-over: at 2040 ms it is 0.1, which puts FREQ near 338 and
    // AMPL near 222.
    const double edge = (ms - 2000) / 400.0;
    return part(ms, static_cast<int>(320 + 180 * edge), static_cast<int>(200 + 220 * edge));
}

TEST(Steadiness, AChangeOverIsSeenAndTheNextPartIsSteadyHalfASecondAfterItRests) {
    // A result every 2 ms and, as a fast sensor gives them, every millisecond: the window then
    // holds more samples than its band is made of.
    for (const int step : {2, 1}) {
        SCOPED_TRACE(step);
        SteadinessWatch watch(5);
        const Clock::time_point t0{};
        std::vector<std::pair<int, bool>> verdicts;
        std::optional<Clock::time_point> firstSteadyOfB;
        for (int ms = 0; ms <= 4000; ms += step) {
            watch.add(t0 + milliseconds(ms), lineAt(ms));
            verdicts.emplace_back(ms, watch.steady());
            // Only the first steady verdict after 2400 ms is kept; without the time condition the
            // rest of part A would be taken for that of part B.
            if (ms >= 2400 && watch.steady() && !firstSteadyOfB)
                firstSteadyOfB = watch.steadySince();
        }
        auto steadyAt = [&](int ms) {
            // One verdict is stored per step from 0 on, so the time divided by the step is its
            // index; at step 2 the time has to be even.
            return verdicts[static_cast<std::size_t>(ms / step)].second;
        };
        EXPECT_FALSE(steadyAt(100)) << "the window is not full yet";
        EXPECT_TRUE(steadyAt(450));
        EXPECT_TRUE(steadyAt(1990));
        // The change-over is seen within its first tenth, and all through it.
        for (int ms = 2040; ms < 2400; ms += step) ASSERT_FALSE(steadyAt(ms)) << ms;
        EXPECT_FALSE(steadyAt(2500)) << "the window still holds the change-over";
        EXPECT_TRUE(steadyAt(3000));
        ASSERT_TRUE(firstSteadyOfB.has_value());
        // The rest may not be dated back into the change-over, and it has to be found within 550
        // ms of part B settling.
        EXPECT_GE(*firstSteadyOfB, t0 + milliseconds(2400));
        EXPECT_LE(*firstSteadyOfB, t0 + milliseconds(2950));
    }
}

TEST(Steadiness, TheSteadyTimeHoldsUntilTheModeChanges) {
    SteadinessWatch watch(5);
    const Clock::time_point t0{};
    for (int ms = 0; ms <= 1000; ms += 5) watch.add(t0 + milliseconds(ms), part(ms, 320, 200));
    ASSERT_TRUE(watch.steady());
    // Copied out before the next add, so the comparison shows that further steady results leave
    // the start time alone.
    const auto since = *watch.steadySince();
    watch.add(t0 + milliseconds(1005), part(1005, 320, 200));
    EXPECT_EQ(watch.steadySince(), since);
    // Another mode compares other features, so the verdict reached under the old one no longer
    // holds.
    watch.setCalcMode(11);
    EXPECT_FALSE(watch.steady());
    // A gap in the results leaves a window that is not full: nothing is known.
    watch.add(t0 + milliseconds(5000), part(0, 320, 200));
    EXPECT_FALSE(watch.steady());
}

TEST(Steadiness, TheRestingSamplesAreThoseOfThePartUnderTheSensorNow) {
    SteadinessWatch watch(5);
    const Clock::time_point t0{};
    for (int ms = 0; ms <= 4000; ms += 2) {
        watch.add(t0 + milliseconds(ms), lineAt(ms));
        if (ms == 2200) {
            EXPECT_TRUE(watch.restingSamples().empty()) << "changing";
        }
    }
    // Part B rests since 2.4 s; its samples go back to when it was found steady, never into the
    // change-over, and no further than two seconds.
    const auto samples = watch.restingSamples();
    ASSERT_FALSE(samples.empty());
    // Two seconds at one result every 2 ms are 1000 intervals, hence at most 1001 samples.
    EXPECT_LE(samples.size(), 1001u);
    for (const FeatureSample& s : samples) {
        // The lowest values part B can give: 500 less a noise of 3, and 420 less 4 below. A sample
        // from the middle of the change-over, near 410 and 310, would fail both.
        ASSERT_GE(s.freq, 497);
        ASSERT_GE(s.ampl, 416);
    }
}

TEST(Steadiness, TheIndicatorSaysHowLongThePartHasRested) {
    EXPECT_EQ(steadinessText(std::nullopt), "CHANGING");
    EXPECT_EQ(steadinessText(milliseconds(0)), "STEADY 0.0 s");
    EXPECT_EQ(steadinessText(milliseconds(12340)), "STEADY 12.3 s");
}

}  // namespace
}  // namespace kavrel
