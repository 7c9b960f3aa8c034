/*
 * Pins the CSV form of the measuring results: number formats, the match between header and rows,
 * and the time stamp. A ResultColumns value is given to both the header and the row builder, and
 * the two lines agree only when it is the same one. Fixed columns come first, then video samples,
 * then spectrum samples. The time tests change the process-wide time zone, so they run in a
 * fixture that restores it.
 */
#include "core/acquisition/result_csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace kavrel {
namespace {

// Both formats keep a fixed number of decimals, including trailing zeros: 440 becomes 44.0 lines
// or 0.440 ms. The largest 16-bit value has to come through without loss.
TEST(ResultCsv, FreqInLinesWithOneDecimalAndExptInMillisecondsExactly) {
    struct Case {
        std::uint16_t value;
        const char* lines;
        const char* milliseconds;
    } const cases[] = {
        {0, "0.0", "0.000"},         {1, "0.1", "0.001"},      {44, "4.4", "0.044"},
        {440, "44.0", "0.440"},      {1250, "125.0", "1.250"}, {9999, "999.9", "9.999"},
        {65535, "6553.5", "65.535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tenthsAsLines(c.value), c.lines) << c.value;
        EXPECT_EQ(microsecondsAsMilliseconds(c.value), c.milliseconds) << c.value;
    }
}

// Splits at every comma and knows no quoting, so it suits fields that contain no commas. The line
// must not be empty, since back() and pop_back() need a character. Empty fields are kept, also a
// last one after a trailing comma.
std::vector<std::string> fieldsOf(std::string line) {
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        const auto comma = line.find(',', at);
        // At the last field comma is npos; the length is then larger than what is left, and substr
        // stops at the end of the line.
        fields.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) return fields;
        at = comma + 1;
    }
}

// Runs the same result through three layouts: no samples, more columns than samples, and fewer
// columns than samples. The row length must follow the columns, not the data.
TEST(ResultCsv, EveryLineHasTheColumnsItsHeaderNames) {
    RunResult r;
    r.matchedVector = 20;  // the last teach-table row: row 21 in the file
    r.freq = 441;
    r.ampl = 178;
    r.area = 300;
    r.vlen = 12;
    r.dmmv = 34;
    r.exposure = 1234;
    r.ledPower = 600;
    r.group = 2;
    r.stateBits = 3;
    r.signedResult = -7;
    // Five different values, 90 down to 86, so swapped correlation columns would show.
    for (std::int16_t i = 0; i < 5; ++i) r.correlations[i] = static_cast<std::int16_t>(90 - i);
    // The cases hold spans, which own nothing, so both vectors must outlive them.
    const std::vector<std::int16_t> few = {5, -6};  // fewer samples than columns: zeros follow
    const std::vector<std::int16_t> many(300, 9);   // more: the rest is left out

    struct Case {
        ResultColumns columns;
        std::span<const std::int16_t> video;
        std::span<const std::int16_t> spectrum;
    } const cases[] = {
        {kRunResultColumns, {}, {}},
        {videoResultColumns(256), few, many},
        {videoResultColumns(4), many, few},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> header = fieldsOf(resultCsvHeader(c.columns));
        const std::vector<std::string> row = fieldsOf(
            resultCsvRow("2024-05-01T12:00:00.123+02:00", 17, r, c.columns, c.video, c.spectrum));
        // Fatal checks, because the loops below index both lists without a bounds check.
        ASSERT_EQ(header.size(), c.columns.fieldCount());
        ASSERT_EQ(row.size(), header.size());
        const std::vector<std::string> expected = {"2024-05-01T12:00:00.123+02:00",
                                                   "17",
                                                   "21",
                                                   "44.1",
                                                   "178",
                                                   "300",
                                                   "12",
                                                   "34",
                                                   "1.234",
                                                   "600",
                                                   "2",
                                                   "3",
                                                   "-7",
                                                   "90",
                                                   "89",
                                                   "88",
                                                   "87",
                                                   "86"};
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(row[i], expected[i]) << header[i];
        for (std::size_t i = 0; i < c.columns.video; ++i) {
            const std::size_t at = kResultCsvColumns.size() + i;
            EXPECT_EQ(header[at], "video_" + std::to_string(i));
            // With 256 columns and two samples, video_0 is 5, video_1 is -6 and the remaining ones
            // are 0.
            EXPECT_EQ(row[at], std::to_string(i < c.video.size() ? c.video[i] : 0));
        }
        for (std::size_t i = 0; i < c.columns.spectrum; ++i) {
            const std::size_t at = kResultCsvColumns.size() + c.columns.video + i;
            EXPECT_EQ(header[at], "spectrum_" + std::to_string(i));
            EXPECT_EQ(row[at], std::to_string(i < c.spectrum.size() ? c.spectrum[i] : 0));
        }
    }
    // The no-match marker must be tested before 1 is added; otherwise the file would show row 256.
    r.matchedVector = kNoMatchedVector;
    EXPECT_EQ(fieldsOf(resultCsvRow("t", 1, r))[2], "none");
    r.matchedVector = 0;
    EXPECT_EQ(fieldsOf(resultCsvRow("t", 1, r))[2], "1");
}

// Sets the time zone for one test and puts the old one back.
class ZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copies the text, since the pointer from getenv may become invalid once setenv changes
        // the variable.
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
    }
    // Tells an unset TZ from one that was set, and removes the variable in the first case. The
    // tzset call makes the C library read the restored value.
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Changing the variable alone is not enough: tzset makes the C library take up the new zone
    // before the next conversion.
    static void useZone(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }

  private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> saved_;
};

// The sign in a POSIX zone is the reverse of the one in the text: IST-5:30 lies east of UTC, so
// 12:00 becomes 17:30 with +05:30. The half-hour and 45-minute zones check that the minutes of the
// offset are kept.
TEST_F(ZoneTest, TheTimeCarriesItsZoneOffset) {
    // 2024-05-01T12:00:00.123 UTC.
    const auto when =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800123));
    struct Case {
        const char* zone;  // POSIX TZ: the name, then how far the zone lies west of UTC
        const char* text;
    } const cases[] = {
        {"UTC0", "2024-05-01T12:00:00.123+00:00"},  {"IST-5:30", "2024-05-01T17:30:00.123+05:30"},
        {"EST5", "2024-05-01T07:00:00.123-05:00"},  {"NPT-5:45", "2024-05-01T17:45:00.123+05:45"},
        {"HST10", "2024-05-01T02:00:00.123-10:00"},
    };
    for (const Case& c : cases) {
        useZone(c.zone);
        EXPECT_EQ(isoTimeWithOffset(when), c.text) << c.zone;
    }
    useZone("UTC0");
    // 123 + 877 ms is a full second, which must carry into the seconds and leave .000.
    EXPECT_EQ(isoTimeWithOffset(when + std::chrono::milliseconds(877)),
              "2024-05-01T12:00:01.000+00:00");
}

}  // namespace
}  // namespace kavrel
