#include "core/acquisition/rolling_spread.h"

#include <algorithm>
#include <cmath>

namespace kavrel {

void RollingSpread::add(Clock::time_point at, std::int64_t value) {
    samples_.push_back({at, value});
    sum_ += value;
    sumOfSquares_ += value * value;
    // A newer sample at least as small (large) can never let an older one be the minimum (maximum)
    // again: the older one leaves first.
    while (!minima_.empty() && minima_.back().value >= value) minima_.pop_back();
    minima_.push_back({at, value});
    while (!maxima_.empty() && maxima_.back().value <= value) maxima_.pop_back();
    maxima_.push_back({at, value});
}

void RollingSpread::expire(Clock::time_point now) {
    const Clock::time_point oldest = now - span_;
    while (!samples_.empty() && samples_.front().at < oldest) {
        const std::int64_t value = samples_.front().value;
        sum_ -= value;
        sumOfSquares_ -= value * value;
        samples_.pop_front();
    }
    while (!minima_.empty() && minima_.front().at < oldest) minima_.pop_front();
    while (!maxima_.empty() && maxima_.front().at < oldest) maxima_.pop_front();
}

std::optional<Spread> RollingSpread::spread() const {
    if (samples_.empty()) return std::nullopt;
    Spread s;
    s.count = samples_.size();
    s.min = minima_.front().value;
    s.max = maxima_.front().value;
    const auto n = static_cast<double>(s.count);
    s.mean = static_cast<double>(sum_) / n;
    // n * sum of squares - sum^2 is n^2 times the variance; long double holds it exactly for any
    // window the loops fill, so the root is taken of an exact difference.
    const auto count = static_cast<long double>(s.count);
    const long double scaled = static_cast<long double>(sumOfSquares_) * count -
                               static_cast<long double>(sum_) * static_cast<long double>(sum_);
    s.stddev = static_cast<double>(std::sqrt(std::max(scaled, 0.0L)) / count);
    return s;
}

void RollingSpread::clear() {
    samples_.clear();
    minima_.clear();
    maxima_.clear();
    sum_ = 0;
    sumOfSquares_ = 0;
}

}  // namespace kavrel
