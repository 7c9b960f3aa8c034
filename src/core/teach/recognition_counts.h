#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>

#include "core/config/parameter_set.h"

namespace kavrel {

// How the cycles of a stretch of time were recognised: per teach row how many matched it, and how
// many matched none.
struct Recognition {
    std::array<std::size_t, kTeachRows> perRow{};
    std::size_t none = 0;
    std::size_t total = 0;

    // One result that matched `row` (from 0; 255 or any value beyond the table for none).
    void add(std::uint16_t row);
};

// Counts a list of matched rows (zero-based, 255 or any value beyond the table for none).
Recognition countRecognition(std::span<const std::uint16_t> matchedRows);

// The matched row (from 0; 255 for none) of one line of a REC file, whose second column holds
// the row from 1 or "none"; nothing for the header or a line that holds no result.
std::optional<std::uint16_t> matchedRowOfRecordingLine(std::string_view line);

// The matched rows of the last `span` of a running loop. Memory is bounded by the cycle rate:
// results older than the span leave as new ones come.
class RecognitionWindow {
  public:
    using Clock = std::chrono::steady_clock;

    explicit RecognitionWindow(Clock::duration span) : span_(span) {}

    void add(Clock::time_point at, std::uint16_t matchedRow);
    Recognition counts() const;
    void clear();

  private:
    struct Entry {
        Clock::time_point at;
        std::uint16_t row;
    };
    Clock::duration span_;
    std::deque<Entry> entries_;
};

}  // namespace kavrel
