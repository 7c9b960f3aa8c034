/*
 * Counts how often each teach-table row was matched, from a whole list, over a sliding time
 * window, or from rows read back out of recording lines. All three use zero-based rows, with 255
 * for no match.
 */
#include "core/teach/recognition_counts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kavrel {
namespace {

TEST(RecognitionCounts, EachRowAndNoneAreCounted) {
    const std::vector<std::uint16_t> rows = {0, 0, 3, 255, 3, 3, 20, 21, 255};
    const Recognition r = countRecognition(rows);
    EXPECT_EQ(r.total, 9u);
    EXPECT_EQ(r.perRow[0], 2u);
    EXPECT_EQ(r.perRow[3], 3u);
    EXPECT_EQ(r.perRow[20], 1u);
    EXPECT_EQ(r.perRow[1], 0u);
    // The counts add up to the total: 2 + 3 + 1 + 3 = 9.
    EXPECT_EQ(r.none, 3u);  // 255 twice, and a row beyond the table
}

TEST(RecognitionCounts, TheWindowForgetsWhatLiesBeyondItsSpan) {
    using namespace std::chrono_literals;
    // Times are passed in, so the test needs no sleeping. An entry exactly 2 s old still counts;
    // at 2.5 s the first one drops out and three remain.
    RecognitionWindow w(2s);
    const RecognitionWindow::Clock::time_point t0{};
    w.add(t0, 1);
    w.add(t0 + 1s, 2);
    w.add(t0 + 2s, 2);
    EXPECT_EQ(w.counts().total, 3u);
    w.add(t0 + 2500ms, 255);
    const Recognition r = w.counts();
    EXPECT_EQ(r.total, 3u);
    EXPECT_EQ(r.perRow[1], 0u);
    EXPECT_EQ(r.perRow[2], 2u);
    EXPECT_EQ(r.none, 1u);
    w.clear();
    EXPECT_EQ(w.counts().total, 0u);
}

// The file counts rows from 1, so 3 becomes 2. A field that is not wholly a number from 1 to 21,
// or the word none, gives no row.
TEST(RecognitionCounts, AREcFileLineGivesItsMatchedRow) {
    const struct {
        const char* line;
        std::optional<std::uint16_t> row;
    } cases[] = {
        {"2026-12-19 17:00:00.001,3,32.0,257,281,561,592,1000,600,0,1", 2},
        {"2026-12-19 17:00:00.002,none,32.0,257,281,561,592,1000,600,0,0", 255},
        {"t,21,1", 20},
        {"t,22,1", std::nullopt},
        {"t,0,1", std::nullopt},
        {"t,3x,1", std::nullopt},
        {"time,row,freq", std::nullopt},
        {"", std::nullopt},
        {"t,5", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(matchedRowOfRecordingLine(c.line), c.row) << c.line;
}

}  // namespace
}  // namespace kavrel
