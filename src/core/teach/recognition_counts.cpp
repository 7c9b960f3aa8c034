#include "core/teach/recognition_counts.h"

namespace kavrel {
namespace {

void count(Recognition& r, std::uint16_t row) {
    ++r.total;
    if (row < kTeachRows)
        ++r.perRow[row];
    else
        ++r.none;
}

}  // namespace

Recognition countRecognition(std::span<const std::uint16_t> matchedRows) {
    Recognition r;
    for (const std::uint16_t row : matchedRows) count(r, row);
    return r;
}

void RecognitionWindow::add(Clock::time_point at, std::uint16_t matchedRow) {
    entries_.push_back({at, matchedRow});
    while (!entries_.empty() && entries_.front().at + span_ < at) entries_.pop_front();
}

Recognition RecognitionWindow::counts() const {
    Recognition r;
    for (const Entry& e : entries_) count(r, e.row);
    return r;
}

void RecognitionWindow::clear() {
    entries_.clear();
}

}  // namespace kavrel
