/*
 * Checks how recorded CSV text is turned back into cycles that can be replayed. Most tests build a
 * recording as a string and pass it to readRecording through a stream; the ones about files go
 * through loadRecording, which also refuses by file type and size. Header lines name the columns,
 * so several layouts are accepted and the layout may change partway through a file. A load gives
 * either cycles with an empty error, or an error and no cycles at all.
 */
#include "sim/recording_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/acquisition/result_csv.h"
#include "support/temp_dir.h"

namespace kavrel::sim {
namespace {

RecordingLoad read(const std::string& text) {
    std::istringstream in(text);
    return readRecording(in);
}

// A line of samples "v0,v1,..." with value i * step + offset.
std::string samples(std::size_t count, int step, int offset) {
    // Each value brings its own leading comma, so the result can be appended straight to a row
    // that already has its fixed columns.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += ',' + std::to_string(static_cast<int>(i) * step + offset);
    return text;
}

std::string names(const char* prefix, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(",") + prefix + std::to_string(i);
    return text;
}

TEST(RecordingFile, ReadsWhatKavrelctlVideoWrites) {
    // The first row ends in CRLF and the second in LF alone; both endings have to be accepted.
    const std::string text =
        "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,"
        "state_bits" +
        names("video_", 256) + names("spectrum_", 128) + "\n" +
        "1,none,32,257,281,562,592,1000,600,0,0" + samples(256, 3, -5) + samples(128, 2, 7) +
        "\r\n" + "2,3,16.1,288,690,385,758,1200,500,0,1" + samples(256, 1, 0) + samples(128, 1, 0) +
        "\n";
    const RecordingLoad load = read(text);
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.cycles.size(), 2u);
    const RecordedCycle& first = load.cycles[0];
    EXPECT_EQ(first.features.freq, 320);  // spectrum lines in the file, tenths in the sensor
    EXPECT_EQ(first.features.ampl, 257);
    EXPECT_EQ(first.features.area, 281);
    EXPECT_EQ(first.features.vlen, 562);
    EXPECT_EQ(first.features.dmmv, 592);
    EXPECT_EQ(first.features.exposureUs, 1000);
    EXPECT_EQ(first.features.power, 600);
    EXPECT_EQ(first.profile[0], -5);
    // The last of 256 samples is 255 * 3 - 5 = 760.
    EXPECT_EQ(first.profile[255], 760);
    EXPECT_EQ(first.spectrum[0], 7);
    // The file holds 128 spectrum values, the last being 127 * 2 + 7 = 261.
    EXPECT_EQ(first.spectrum[127], 261);
    // The upper half mirrors the lower, as the sensor's own spectrum does.
    EXPECT_EQ(first.spectrum[255], first.spectrum[1]);
    // Bin k above the middle equals bin 256 - k, so 129 takes its value from 127.
    EXPECT_EQ(first.spectrum[129], first.spectrum[127]);
    EXPECT_EQ(load.cycles[1].features.freq, 161);
    EXPECT_EQ(load.cycles[1].features.exposureUs, 1200);
}

// The window's REC before both writers shared one layout: no cycle column, FREQ in whole lines
// as the number printed it ("44", "60", "4.5"), EXPT in microseconds.
TEST(RecordingFile, ReadsTheWindowsRecordingsOfBeforeWithRunAndVideoSections) {
    // Has no line end, because it is used twice: alone for the run section, and with the video
    // columns appended for the second section.
    const std::string runHeader =
        "time,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,state_bits,signed,corr1,"
        "corr2,corr3,corr4,corr5";
    const std::string text =
        runHeader + "\n" + "2024-05-01T12:00:00.123,none,44,178,0,0,0,1000,600,0,0,0,0,0,0,0,0\n" +
        "2024-05-01T12:00:00.124,2,4.5,178,0,0,0,1000,600,0,0,0,0,0,0,0,0\n" + runHeader +
        names("video_", 256) + names("spectrum_", 128) + "\n" +
        "2024-05-01T12:00:00.133,none,60,178,0,0,0,1200,600,0,0,0,0,0,0,0,0" +
        samples(256, 1, 1000) + samples(128, 1, 0) + "\n";
    const RecordingLoad load = read(text);
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.cycles.size(), 3u);
    EXPECT_EQ(load.cycles[0].features.freq, 440);
    // 4.5 lines become 45 tenths, so the fraction must survive the conversion.
    EXPECT_EQ(load.cycles[1].features.freq, 45);
    EXPECT_EQ(load.cycles[0].profile, Profile{});  // a run result has no profile
    EXPECT_EQ(load.cycles[2].features.freq, 600);
    EXPECT_EQ(load.cycles[2].features.exposureUs, 1200);
    EXPECT_EQ(load.cycles[2].profile[255], 1255);
    EXPECT_EQ(load.cycles[2].spectrum[100], 100);
    // 256 - 156 = 100, so this bin mirrors bin 100.
    EXPECT_EQ(load.cycles[2].spectrum[156], 100);
}

// What the window's REC and kavrelctl's --csv both write now, through the one writer.
TEST(RecordingFile, ReadsTheLayoutBothWritersShare) {
    // Fields are in the sensor's own units here, so freq 441 means 44.1 lines and has to come back
    // as 441.
    RunResult run;
    run.freq = 441;
    run.ampl = 178;
    run.exposure = 1234;  // 1.234 ms in the file, the microseconds exactly
    run.ledPower = 600;
    RunResult video = run;
    video.freq = 605;
    std::array<std::int16_t, 256> profile{};
    std::array<std::int16_t, 256> spectrum{};
    for (std::size_t i = 0; i < profile.size(); ++i) {
        profile[i] = static_cast<std::int16_t>(1000 + i);
        // Filled over the full width, though only the first kRecordedSpectrumBins values are
        // written below. The upper half therefore differs from what the reader must rebuild.
        spectrum[i] = static_cast<std::int16_t>(i);
    }
    const ResultColumns videoColumns = videoResultColumns(profile.size());
    const std::string text =
        resultCsvHeader(kRunResultColumns) + resultCsvRow("2024-05-01T12:00:00.123+02:00", 1, run) +
        resultCsvHeader(videoColumns) +
        resultCsvRow("2024-05-01T12:00:00.133+02:00", 2, video, videoColumns, profile,
                     std::span(spectrum).first(kRecordedSpectrumBins));
    const RecordingLoad load = read(text);
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.cycles.size(), 2u);
    EXPECT_EQ(load.cycles[0].features.freq, 441);
    EXPECT_EQ(load.cycles[0].features.exposureUs, 1234);
    EXPECT_EQ(load.cycles[0].features.power, 600);
    EXPECT_EQ(load.cycles[0].profile, Profile{});
    EXPECT_EQ(load.cycles[1].features.freq, 605);
    EXPECT_EQ(load.cycles[1].profile, profile);
    EXPECT_EQ(load.cycles[1].spectrum[100], 100);
    // The mirrored value of bin 100. The source array held 156 here, so a match shows that the
    // upper half was rebuilt.
    EXPECT_EQ(load.cycles[1].spectrum[156], 100);
}

TEST(RecordingFile, RefusesWhatItCannotReplayAndSaysWhere) {
    // Ends in a line break, which the last case strips again to add a video_0 column.
    const std::string header = "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power\n";
    // Line numbers in the errors start at 1 and include the header. The out-of-range cases lie
    // just past a 16-bit limit or clearly beyond it: 70000 is over 65535, 40000 is over the signed
    // 32767, and 66 ms would be 66000 microseconds.
    struct Case {
        std::string text;
        std::string error;
    } const cases[] = {
        {"", "it holds no recorded cycle"},
        {header, "it holds no recorded cycle"},
        {"1,none,20,1,2,3,4,5,6\n", "line 1: no header line names the columns"},
        {"cycle,row,freq,ampl,area,vlen,exposure_us,led_power\n1,none,20,1,2,3,5,6\n",
         "line 1: the header has no column dmmv"},
        {header + "1,none,20,1,2,3,4,5\n", "line 2: 8 values under a header of 9 columns"},
        {header + "1,none,20,1,2,3,4,5,6\n1,none,x,1,2,3,4,5,6\n",
         "line 3: freq is no frequency in spectrum lines"},
        {header + "1,none,20,1,2,70000,4,5,6\n", "line 2: vlen is no number 0..65535"},
        {"cycle,freq_lines,ampl,area,vlen,dmmv,expt_ms,led_power\n1,2.0,1,2,3,4,66,6\n",
         "line 2: expt_ms is no exposure time in milliseconds"},
        {header.substr(0, header.size() - 1) + ",video_0\n1,none,20,1,2,3,4,5,6,40000\n",
         "line 2: video_0 is no 16-bit value"},
    };
    for (const Case& c : cases) {
        const RecordingLoad load = read(c.text);
        EXPECT_EQ(load.error, c.error) << c.text;
        EXPECT_TRUE(load.cycles.empty());
    }
    EXPECT_EQ(loadRecording("/nonexistent/rec.csv").error,
              "cannot read replay file /nonexistent/rec.csv");
}

TEST(RecordingFile, WhatCannotBeARecordingIsRefusedBeforeItIsRead) {
    testing::TempDir dir;
    const std::string sparse = dir.file("huge.csv");
    // The unnamed stream closes at the end of this statement, so the header is on disk before the
    // file is resized.
    std::ofstream(sparse) << "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power\n";
    // Grows the file to 1 GiB, four times the limit of 268435456 bytes, without writing the data
    // out.
    std::filesystem::resize_file(sparse, 1ULL << 30);
    struct Case {
        std::string path;
        std::string error;
    };
    // /dev/zero never ends, so reading it to find out its size would not return; the file type has
    // to be checked first.
    for (const Case& c : std::vector<Case>{
             {"/dev/zero", "replay file /dev/zero: not a regular file"},
             {sparse, "replay file " + sparse + ": larger than 268435456 bytes"},
         }) {
        const RecordingLoad load = loadRecording(c.path);
        EXPECT_EQ(load.error, c.error);
        EXPECT_TRUE(load.cycles.empty());
    }
}

TEST(RecordingFile, MoreCyclesThanAReplayHoldsAreRefused) {
    std::string text = "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power\n";
    for (std::size_t i = 0; i <= kMaxReplayCycles; ++i) text += "1,none,20,1,2,3,4,5,6\n";
    std::istringstream in(text);
    const RecordingLoad load = readRecording(in);
    EXPECT_EQ(load.error, "line " + std::to_string(kMaxReplayCycles + 2) + ": more than " +
                              std::to_string(kMaxReplayCycles) + " cycles");
    EXPECT_TRUE(load.cycles.empty());
}

}  // namespace
}  // namespace kavrel::sim
