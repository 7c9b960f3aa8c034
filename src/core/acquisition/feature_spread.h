#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/rolling_spread.h"
#include "core/acquisition/run_result.h"

namespace kavrel {

// How far back the teach page's feature spread looks: long enough to see the noise of a steady
// part, short enough that the part before it has left the window.
inline constexpr std::chrono::seconds kFeatureSpreadSpan{2};
// The spread texts change at most this often: readable, and cheap at any cycle rate.
inline constexpr std::chrono::milliseconds kFeatureSpreadTextInterval{250};

inline constexpr std::size_t kFeatureCount = 6;
// FREQ, AMPL, AREA, VLEN, DMMV, EXPT: the features of teach table columns 1..6, in that order.
inline constexpr std::array<Feature, kFeatureCount> kTeachFeatures = {
    Feature::Freq, Feature::Ampl, Feature::Area, Feature::Vlen, Feature::Dmmv, Feature::Expt};

// The feature's name as the teach table's column title gives it.
const char* featureTitle(Feature feature);

// Which features the calculation mode compares: those of its used teach columns 1..6. None for a
// mode above 16.
std::array<bool, kFeatureCount> featuresUsedByMode(std::uint16_t calcMode);

// What the teach page shows of one feature's spread, in the units of its teach column: FREQ in
// tenths of a line, EXPT in milliseconds with two decimals, the others as whole numbers, and
// the standard deviation after a sigma: "FREQ 312..330 σ4.1", "EXPT 0.95..1.05 σ0.02"; "FREQ -"
// before a sample arrived.
std::string spreadText(Feature feature, const std::optional<Spread>& spread);

// The spread of every feature of the evaluation results over the last kFeatureSpreadSpan, and
// when its texts are due again.
class FeatureSpreads {
  public:
    using Clock = RollingSpread::Clock;

    FeatureSpreads();

    // One cycle's result taken at `at`; older samples leave.
    void add(Clock::time_point at, const RunResult& result);
    std::optional<Spread> spread(Feature feature) const;
    // The texts are due when none was shown yet or the interval since the last has passed; a
    // true answer counts as shown.
    bool textsDue(Clock::time_point now);
    // A new loop starts from nothing.
    void clear();

  private:
    std::array<RollingSpread, kFeatureCount> spreads_;
    std::optional<Clock::time_point> lastTexts_;
};

}  // namespace kavrel
