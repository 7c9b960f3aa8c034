#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/teach/teach_box.h"

namespace kavrel {

// A part counts as steady when, over the last kSteadyWindow, each feature the mode compares
// stays within a small band: a part resting under the sensor passes, a change-over (the next
// part sliding in) does not.
inline constexpr std::chrono::milliseconds kSteadyWindow{500};
// A window this much short of full says nothing yet: right after a start, or after a gap in the
// results.
inline constexpr std::chrono::milliseconds kSteadyWindowSlack{100};
// The band leaves out this share of the samples at each end, so a FREQ that jumps to another
// spectral peak now and then does not count as a change.
inline constexpr double kSteadyTrim = 0.2;
// The band: a share of the feature's level, at least a few of its steps.
inline constexpr double kSteadyBandShare = 0.15;
// A change-over shows first in the newest samples: when this many in a row leave the window's
// usual values (by more than half their spread, at least a few steps), the part is changing
// although the window as a whole still looks steady. Three, so that a FREQ jumping to its other
// peak one cycle in seven does so three times running only every few seconds.
inline constexpr std::size_t kSteadyDepartures = 3;
// At most about this many samples of a window make its band; the rest are skipped evenly.
inline constexpr std::size_t kSteadyBandSamples = 100;

// How far back the samples of a resting part are kept for a tolerance proposal.
inline constexpr std::chrono::seconds kRestingSpan{2};

// Whether the samples of one window are steady in every feature the mode compares.
bool steadySamples(std::span<const FeatureSample> samples, std::uint16_t calcMode);

// Steadiness while a loop runs: one sample per cycle, the verdict over the last kSteadyWindow and
// since when it has held.
class SteadinessWatch {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SteadinessWatch(std::uint16_t calcMode = 0) : calcMode_(calcMode) {}

    // Another mode compares other features: the watch starts afresh.
    void setCalcMode(std::uint16_t calcMode);
    void add(Clock::time_point at, const FeatureSample& sample);
    bool steady() const { return steadySince_.has_value(); }
    // Since when the part has been steady; empty while it is changing.
    std::optional<Clock::time_point> steadySince() const { return steadySince_; }
    // The samples of the part resting now since it was found steady (the window before may still
    // hold the end of a change-over), at most the last kRestingSpan; none while it is changing.
    std::vector<FeatureSample> restingSamples() const;
    void clear();

  private:
    struct Entry {
        Clock::time_point at;
        FeatureSample sample;
    };
    std::uint16_t calcMode_;
    std::deque<Entry> entries_;
    std::optional<Clock::time_point> steadySince_;
};

// "STEADY 1.2 s" for a part steady that long, "CHANGING" while it is not.
std::string steadinessText(std::optional<std::chrono::steady_clock::duration> steadyFor);

}  // namespace kavrel
