#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "sim/scene_features.h"
#include "sim/scene_spectrum.h"

namespace kavrel::sim {

// One cycle of a recorded session: what the sensor reported and, when the recording holds them,
// the intensity profile and the spectrum it sent.
struct RecordedCycle {
    Features features;
    Profile profile{};
    Spectrum spectrum{};  // bins 128..255 mirror 1..127 as the sensor's own spectrum does
};

struct RecordingLoad {
    std::vector<RecordedCycle> cycles;
    std::string error;  // set when the file cannot be replayed; nothing is replayed then
};

// Reads a CSV of results as `kavrelctl run/video --csv` and the window's REC write them: a header
// line names the columns (the first is `cycle` or `time`), each further line is one cycle. A
// header line may come again further down (REC appends run and video sections to one file); it
// names the columns of the lines after it. The features come from freq_lines (or freq, in the
// files written before both shared one layout; spectrum lines either way), ampl, area, vlen,
// dmmv, expt_ms (or exposure_us) and led_power; video_0..255 and spectrum_0..127 when present.
RecordingLoad readRecording(std::istream& in);
// The same from lines that `nextLine` gives one by one until it returns false.
RecordingLoad readRecordingLines(const std::function<bool(std::string&)>& nextLine);

// A recording longer than this is refused, whether by its file's size or by its cycles (each
// held whole, some kilobyte): hours of a sensor's cycles, and a bound on what a replay holds.
inline constexpr std::size_t kMaxReplayFileBytes = 256u * 1024u * 1024u;
inline constexpr std::size_t kMaxReplayCycles = 200000;

// Reads a recording file: a regular file of at most kMaxReplayFileBytes, refused at once
// otherwise.
RecordingLoad loadRecording(const std::string& path);

}  // namespace kavrel::sim
