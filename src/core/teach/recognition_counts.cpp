/*
 * Tallies which teach row each cycle matched, from a list or over a sliding time window. Both go
 * through Recognition::add, so one rule decides what counts as no match.
 */
#include "core/teach/recognition_counts.h"

#include <charconv>

namespace kavrel {
// Keeps total equal to the sum of perRow plus none.
void Recognition::add(std::uint16_t row) {
    ++total;
    if (row < kTeachRows)
        ++perRow[row];
    else
        ++none;
}

Recognition countRecognition(std::span<const std::uint16_t> matchedRows) {
    Recognition r;
    for (const std::uint16_t row : matchedRows) r.add(row);
    return r;
}

std::optional<std::uint16_t> matchedRowOfRecordingLine(std::string_view line) {
    const auto start = line.find(',');
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = line.find(',', start + 1);
    std::string_view row = line.substr(
        start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
    if (row == "none") return std::uint16_t{255};
    int value = 0;
    const auto [rest, error] = std::from_chars(row.data(), row.data() + row.size(), value);
    // The whole field must be a number within the table: "3" gives row 2, while "3x" and "0" give
    // nothing.
    if (error != std::errc{} || rest != row.data() + row.size() || value < 1 || value > kTeachRows)
        return std::nullopt;
    return static_cast<std::uint16_t>(value - 1);
}

void RecognitionWindow::add(Clock::time_point at, std::uint16_t matchedRow) {
    // Only the front is checked for age, so results must arrive in time order; one exactly span_
    // old still stays.
    entries_.push_back({at, matchedRow});
    while (!entries_.empty() && entries_.front().at + span_ < at) entries_.pop_front();
}

Recognition RecognitionWindow::counts() const {
    Recognition r;
    for (const Entry& e : entries_) r.add(e.row);
    return r;
}

void RecognitionWindow::clear() {
    entries_.clear();
}

}  // namespace kavrel
