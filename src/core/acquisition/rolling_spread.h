#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace kavrel {

// Minimum, maximum and spread of the samples a RollingSpread holds.
struct Spread {
    std::size_t count = 0;
    std::int64_t min = 0;
    std::int64_t max = 0;
    double mean = 0.0;
    // Population standard deviation.
    double stddev = 0.0;
};

// The samples of the last `span` of time, with their minimum, maximum and standard deviation at
// any moment. The acquisition loops add one sample per feature and cycle, over a thousand a
// second, so a sample costs O(1) amortised: minimum and maximum come from monotonic queues, the
// deviation from running sums, kept in whole numbers so that no rounding piles up however long a
// loop runs.
class RollingSpread {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RollingSpread(Clock::duration span) : span_(span) {}

    // A sample taken at `at`; times never go back.
    void add(Clock::time_point at, std::int64_t value);
    // Forgets the samples taken more than the span before `now`.
    void expire(Clock::time_point now);
    // The samples held now; none before the first or after all have expired.
    std::optional<Spread> spread() const;
    void clear();

  private:
    struct Sample {
        Clock::time_point at;
        std::int64_t value;
    };

    Clock::duration span_;
    std::deque<Sample> samples_;
    // Candidates for the minimum (values rising) and the maximum (values falling), oldest first.
    std::deque<Sample> minima_;
    std::deque<Sample> maxima_;
    std::int64_t sum_ = 0;
    // Squares of samples up to 16 bits: 2^32 each, so 2^31 samples before an overflow.
    std::int64_t sumOfSquares_ = 0;
};

}  // namespace kavrel
