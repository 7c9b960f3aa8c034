#include "core/teach/steadiness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace kavrel {
namespace {

// The least band of each feature on its axis: a few steps of the sensor's resolution.
double bandFloor(Feature feature, std::uint16_t calcMode) {
    switch (feature) {
        case Feature::Freq:
            return 1.0;  // a line
        case Feature::Expt:
            return usesExposureTolerance(calcMode) ? 0.05 : 5.0;  // 50 µs
        default:
            return 4.0;
    }
}

}  // namespace

bool steadySamples(std::span<const FeatureSample> samples, std::uint16_t calcMode) {
    if (samples.size() < 3 * kSteadyDepartures) return false;
    std::vector<double> values(samples.size());
    for (const Feature f : comparedFeatures(calcMode)) {
        std::transform(samples.begin(), samples.end(), values.begin(),
                       [&](const FeatureSample& s) { return sampleValue(s, f, calcMode); });
        const auto trim =
            static_cast<std::size_t>(std::floor(static_cast<double>(values.size()) * kSteadyTrim));
        // Three selections instead of a sort: this runs at every cycle of a loop, a thousand
        // times a second against a fast sensor, over the window's hundreds of samples.
        const auto valueAt = [&values](std::size_t rank) {
            const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank);
            std::nth_element(values.begin(), nth, values.end());
            return *nth;
        };
        const double lo = valueAt(trim);
        const double hi = valueAt(values.size() - 1 - trim);
        const double median = valueAt(values.size() / 2);
        const double floor = bandFloor(f, calcMode);
        if (hi - lo > std::max(floor, std::abs(median) * kSteadyBandShare)) return false;
        const double reach = std::max(floor, (hi - lo) / 2.0);
        const bool departed =
            std::all_of(samples.end() - static_cast<std::ptrdiff_t>(kSteadyDepartures),
                        samples.end(), [&](const FeatureSample& s) {
                            const double v = sampleValue(s, f, calcMode);
                            return v < lo - reach || v > hi + reach;
                        });
        if (departed) return false;
    }
    return true;
}

void SteadinessWatch::setCalcMode(std::uint16_t calcMode) {
    if (calcMode == calcMode_) return;
    calcMode_ = calcMode;
    clear();
}

void SteadinessWatch::add(Clock::time_point at, const FeatureSample& sample) {
    entries_.push_back({at, sample});
    while (entries_.front().at + kRestingSpan < at) entries_.pop_front();
    std::vector<FeatureSample> window;
    auto first = entries_.end();
    while (first != entries_.begin() && std::prev(first)->at + kSteadyWindow >= at) --first;
    const bool full = at - first->at >= kSteadyWindow - kSteadyWindowSlack;
    // Against a fast sensor the window holds hundreds of samples, taken again at every cycle;
    // evenly spaced ones give the band as well, and the newest stay consecutive, so a run of
    // departures is seen at once.
    const auto count = static_cast<std::size_t>(std::distance(first, entries_.end()));
    const std::size_t newest = std::min(count, kSteadyDepartures);
    const std::size_t older = count - newest;
    const std::size_t stride = std::max<std::size_t>(1, older / kSteadyBandSamples);
    window.reserve(older / stride + 1 + newest);
    for (std::size_t i = older % stride; i < older; i += stride)
        window.push_back(first[static_cast<std::ptrdiff_t>(i)].sample);
    for (std::size_t i = older; i < count; ++i)
        window.push_back(first[static_cast<std::ptrdiff_t>(i)].sample);
    if (!full || !steadySamples(window, calcMode_)) {
        steadySince_.reset();
    } else if (!steadySince_) {
        steadySince_ = at;
    }
}

std::vector<FeatureSample> SteadinessWatch::restingSamples() const {
    std::vector<FeatureSample> samples;
    if (!steadySince_) return samples;
    for (const Entry& e : entries_)
        if (e.at >= *steadySince_) samples.push_back(e.sample);
    return samples;
}

void SteadinessWatch::clear() {
    entries_.clear();
    steadySince_.reset();
}

std::string steadinessText(std::optional<std::chrono::steady_clock::duration> steadyFor) {
    if (!steadyFor) return "CHANGING";
    char text[32];
    std::snprintf(text, sizeof text, "STEADY %.1f s",
                  std::chrono::duration<double>(*steadyFor).count());
    return text;
}

}  // namespace kavrel
