#include "core/teach/recognition_counts.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(r.none, 3u);  // 255 twice, and a row beyond the table
}

TEST(RecognitionCounts, TheWindowForgetsWhatLiesBeyondItsSpan) {
    using namespace std::chrono_literals;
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

}  // namespace
}  // namespace kavrel
