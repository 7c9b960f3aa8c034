/*
 * Checks the cosine and sine tables that ExportTwiddleTables computes into a caller's buffer and
 * writes as text, four entries to a line. Entry k of an n-entry table holds the cosine and sine of
 * 2 pi k / n. The export tests write into a temporary directory and read the files back, so they
 * can check the text on disk as well as the buffer.
 */
#include "core/acquisition/twiddle_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"

namespace kavrel {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TwiddleExport, WritesBothStartUpTablesExactly) {
    testing::TempDir dir;
    // One buffer serves both sizes. The 64-entry export runs last and overwrites the front, which
    // is why scratch[16] and scratch[32] below are the quarter and half turn of 64, not of 128.
    std::array<TwiddleFactor, 128> scratch{};
    ASSERT_TRUE(ExportTwiddleTables(scratch, 128, dir.path()));
    ASSERT_TRUE(ExportTwiddleTables(scratch, 64, dir.path()));

    const std::string t128 = testing::readBytes(dir.file("twiddle_float_128.h"));
    const std::string t64 = testing::readBytes(dir.file("twiddle_float_64.h"));
    const auto lines128 = linesOf(t128);
    const auto lines64 = linesOf(t64);
    ASSERT_EQ(lines128.size(), 32u);
    ASSERT_EQ(lines64.size(), 16u);
    EXPECT_EQ(lines128[0],
              "  1.000000,    0.000000,\t  0.998795,    0.049068,\t"
              "  0.995185,    0.098017,\t  0.989177,    0.146730,");
    EXPECT_EQ(lines64[0],
              "  1.000000,    0.000000,\t  0.995185,    0.098017,\t"
              "  0.980785,    0.195090,\t  0.956940,    0.290285,");
    EXPECT_EQ(t128.back(), '\n');
    EXPECT_EQ(t128.find('\r'), std::string::npos);
    for (const auto& line : lines64) EXPECT_EQ(line.back(), ',');

    // Entry n/4 opens line n/16, entry n/2 line n/8.
    EXPECT_EQ(lines128[8].substr(0, 24), "  0.000000,    1.000000,");
    EXPECT_EQ(lines128[16].substr(0, 24), " -1.000000,    0.000000,");
    EXPECT_EQ(lines64[4].substr(0, 24), "  0.000000,    1.000000,");
    EXPECT_EQ(lines64[8].substr(0, 24), " -1.000000,    0.000000,");
    EXPECT_EQ(scratch[16].im, 1.0f);
    EXPECT_EQ(scratch[32].re, -1.0f);
}

TEST(TwiddleExport, EntriesAreDoubleResultsRoundedToFloat) {
    std::array<TwiddleFactor, 256> table{};
    fillTwiddleTable(table);
    const double angle = 2.0 * 37.0 * 3.141592653589793 / 256.0;
    EXPECT_EQ(table[37].re, static_cast<float>(std::cos(angle)));
    EXPECT_EQ(table[37].im, static_cast<float>(std::sin(angle)));
}

TEST(TwiddleExport, ReplacesAnOldFileAndSkipsOtherSizesAndMissingFolders) {
    testing::TempDir dir;
    const std::string path = dir.file("twiddle_float_64.h");
    // The new file is about 1600 bytes (16 lines of 100), so the 10000 old ones would leave a tail
    // of x if it were not truncated.
    testing::writeBytes(path, std::string(10000, 'x'));
    std::array<TwiddleFactor, 256> table{};
    ASSERT_TRUE(ExportTwiddleTables(table, 64, dir.path()));
    EXPECT_EQ(linesOf(testing::readBytes(path)).size(), 16u);
    EXPECT_EQ(testing::readBytes(path).find('x'), std::string::npos);

    ASSERT_TRUE(ExportTwiddleTables(table, 256, dir.path()));
    EXPECT_EQ(linesOf(testing::readBytes(dir.file("twiddle_float_256.h"))).size(), 64u);

    EXPECT_FALSE(ExportTwiddleTables(table, 100, dir.path()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("twiddle_float_100.h")));
    // Entry 25 of 100 is a quarter turn, so its sine is 1: the buffer is filled even though this
    // size gets no file.
    EXPECT_EQ(table[25].im, 1.0f) << "the entries are still computed";

    std::array<TwiddleFactor, 64> small{};
    // Refused because 128 entries do not fit into 64; the call after it fails because its folder
    // does not exist.
    EXPECT_FALSE(ExportTwiddleTables(small, 128, dir.path()));
    EXPECT_FALSE(ExportTwiddleTables(table, 128, dir.path() / "missing"));
}

}  // namespace
}  // namespace kavrel
