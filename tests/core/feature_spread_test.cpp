/*
 * Checks the rolling minimum, maximum, mean and deviation of result features over a time window,
 * and the short texts made from them. RollingSpread is tested first on its own, with small
 * hand-worked samples and then against a slow direct calculation; FeatureSpreads is then fed whole
 * RunResults. Time is passed in by the tests as offsets from a fixed origin, so nothing waits and
 * each window edge can be hit to the millisecond.
 */
#include "core/acquisition/feature_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/acquisition/rolling_spread.h"

namespace kavrel {
namespace {

using Clock = RollingSpread::Clock;
using std::chrono::milliseconds;

const Clock::time_point t0{};

// The spread of `values` worked out the long way.
Spread bruteSpread(const std::vector<std::int64_t>& values) {
    // The values must not be empty, since the extremes are dereferenced and the sums divided by
    // the count. The deviation divides by n, not n - 1, and needs a second pass because the mean
    // has to be known first.
    Spread s;
    s.count = values.size();
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    double sum = 0.0;
    for (const auto v : values) sum += static_cast<double>(v);
    s.mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (const auto v : values) {
        const double off = static_cast<double>(v) - s.mean;
        squares += off * off;
    }
    s.stddev = std::sqrt(squares / static_cast<double>(values.size()));
    return s;
}

TEST(RollingSpread, MinMaxAndDeviationOfTheSamplesHeld) {
    RollingSpread r(std::chrono::seconds(2));
    EXPECT_FALSE(r.spread().has_value());
    // The sum is 40, so the mean is 5; the squared offsets add up to 32, and 32 / 8 = 4 gives a
    // deviation of exactly 2.
    const std::int64_t values[] = {2, 4, 4, 4, 5, 5, 7, 9};
    for (int i = 0; i < 8; ++i) r.add(t0 + milliseconds(10 * i), values[i]);
    const auto s = r.spread();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 8u);
    EXPECT_EQ(s->min, 2);
    EXPECT_EQ(s->max, 9);
    EXPECT_DOUBLE_EQ(s->mean, 5.0);
    EXPECT_DOUBLE_EQ(s->stddev, 2.0);
}

TEST(RollingSpread, SamplesOlderThanTheSpanLeaveWithTheirExtremes) {
    RollingSpread r(std::chrono::seconds(2));
    r.add(t0, 100);                    // the maximum, first to leave
    r.add(t0 + milliseconds(500), 1);  // the minimum
    r.add(t0 + milliseconds(1000), 50);
    r.add(t0 + milliseconds(2400), 40);
    r.expire(t0 + milliseconds(2000));  // exactly the span: the first stays
    EXPECT_EQ(r.spread()->max, 100);
    r.expire(t0 + milliseconds(2001));
    EXPECT_EQ(r.spread()->count, 3u);
    EXPECT_EQ(r.spread()->max, 50);
    EXPECT_EQ(r.spread()->min, 1);
    // The window now begins at 600 ms, so the 1 added at 500 ms leaves and the minimum must move
    // on to 40. The samples 50 and 40 remain, with mean 45 and deviation 5.
    r.expire(t0 + milliseconds(2600));
    EXPECT_EQ(r.spread()->min, 40);
    EXPECT_EQ(r.spread()->max, 50);
    EXPECT_DOUBLE_EQ(r.spread()->stddev, 5.0);
    r.expire(t0 + milliseconds(5000));
    EXPECT_FALSE(r.spread().has_value());
    // Empty again, it starts over cleanly.
    r.add(t0 + milliseconds(5000), 7);
    EXPECT_EQ(r.spread()->min, 7);
    EXPECT_DOUBLE_EQ(r.spread()->stddev, 0.0);
}

TEST(RollingSpread, AgreesWithTheLongWayOverALongNoisyRun) {
    // Ten minutes at 1 kHz of 16-bit values around a drifting level: the running sums stay exact
    // and the queues keep the window's true extremes.
    RollingSpread r(std::chrono::seconds(2));
    // The fixed seed makes each run draw the same noise, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-300, 300);
    std::vector<std::int64_t> all;
    for (int i = 0; i < 600'000; ++i) {
        const auto at = t0 + milliseconds(i);
        const std::int64_t value = std::clamp(30'000 + (i / 1000) * 40 + noise(random), 0, 65535);
        r.expire(at);
        r.add(at, value);
        all.push_back(value);
        // The direct calculation walks the whole window, so it is done only at a few spread-out
        // steps and at the very end.
        if (i % 99'991 == 0 || i == 599'999) {
            SCOPED_TRACE(i);
            // A sample exactly 2000 ms old still counts, so a full window holds 2001 samples, from
            // i - 2000 to i.
            const std::size_t first = i >= 2000 ? static_cast<std::size_t>(i - 2000) : 0;
            const Spread expected = bruteSpread(
                std::vector<std::int64_t>(all.begin() + static_cast<long>(first), all.end()));
            const auto s = r.spread();
            ASSERT_TRUE(s);
            EXPECT_EQ(s->count, expected.count);
            EXPECT_EQ(s->min, expected.min);
            EXPECT_EQ(s->max, expected.max);
            EXPECT_NEAR(s->mean, expected.mean, 1e-9);
            EXPECT_NEAR(s->stddev, expected.stddev, 1e-6);
        }
    }
}

TEST(FeatureSpreads, FollowEveryFeatureOfTheResults) {
    FeatureSpreads spreads;
    RunResult r;
    for (int i = 0; i < 4; ++i) {
        // The features move by different steps and directions, so a value filed under the wrong
        // feature would show in the extremes below.
        r.freq = static_cast<std::uint16_t>(310 + 2 * i);
        r.ampl = static_cast<std::uint16_t>(500 - i);
        r.area = 700;
        r.vlen = static_cast<std::uint16_t>(90 + i);
        r.dmmv = 12;
        r.exposure = static_cast<std::uint16_t>(1000 + 10 * i);
        spreads.add(t0 + milliseconds(100 * i), r);
    }
    EXPECT_EQ(spreads.spread(Feature::Freq)->min, 310);
    EXPECT_EQ(spreads.spread(Feature::Freq)->max, 316);
    EXPECT_EQ(spreads.spread(Feature::Ampl)->min, 497);
    EXPECT_DOUBLE_EQ(spreads.spread(Feature::Area)->stddev, 0.0);
    EXPECT_EQ(spreads.spread(Feature::Vlen)->max, 93);
    EXPECT_EQ(spreads.spread(Feature::Expt)->max, 1030);
    // A cycle three seconds on leaves only itself.
    spreads.add(t0 + milliseconds(3300), r);
    EXPECT_EQ(spreads.spread(Feature::Freq)->count, 1u);
    spreads.clear();
    EXPECT_FALSE(spreads.spread(Feature::Dmmv).has_value());
}

// A yes starts a new 250 ms interval: after the one at 250 ms, 400 ms is too early. Clearing
// forgets the interval, so texts are due again at 401 ms.
TEST(FeatureSpreads, TextsAreDueAtMostFourTimesASecond) {
    FeatureSpreads spreads;
    EXPECT_TRUE(spreads.textsDue(t0));
    EXPECT_FALSE(spreads.textsDue(t0 + milliseconds(1)));
    EXPECT_FALSE(spreads.textsDue(t0 + milliseconds(249)));
    EXPECT_TRUE(spreads.textsDue(t0 + milliseconds(250)));
    EXPECT_FALSE(spreads.textsDue(t0 + milliseconds(400)));
    spreads.clear();
    EXPECT_TRUE(spreads.textsDue(t0 + milliseconds(401)));
}

TEST(FeatureSpreads, TextsInTheUnitsOfTheTeachColumns) {
    Spread s;
    s.count = 3;
    s.min = 312;
    s.max = 330;
    s.stddev = 4.14;
    EXPECT_EQ(spreadText(Feature::Freq, s), "FREQ 312..330 σ4.1");
    EXPECT_EQ(spreadText(Feature::Dmmv, s), "DMMV 312..330 σ4.1");
    // EXPT is shown in thousandths of the raw value with two decimals: 950 becomes 0.95, 1049
    // rounds to 1.05 and a deviation of 21 to 0.02. The other features keep raw whole numbers for
    // the range and one decimal for the deviation.
    s.min = 950;
    s.max = 1049;
    s.stddev = 21.0;
    EXPECT_EQ(spreadText(Feature::Expt, s), "EXPT 0.95..1.05 σ0.02");
    // Without a spread the name stays and a dash takes the place of the numbers.
    EXPECT_EQ(spreadText(Feature::Ampl, std::nullopt), "AMPL -");
}

TEST(FeatureSpreads, TheModesFeaturesAreItsTeachColumns) {
    using Used = std::array<bool, kFeatureCount>;
    EXPECT_EQ(featuresUsedByMode(0), (Used{true, false, false, false, false, false}));
    EXPECT_EQ(featuresUsedByMode(5), (Used{true, true, false, false, false, true}));
    EXPECT_EQ(featuresUsedByMode(10), (Used{false, false, false, true, true, true}));
    EXPECT_EQ(featuresUsedByMode(15), (Used{false, true, true, true, false, false}));
    // Mode 17 uses no feature, so its flags equal a value-initialised array, which is all false.
    EXPECT_EQ(featuresUsedByMode(17), Used{});
}

}  // namespace
}  // namespace kavrel
