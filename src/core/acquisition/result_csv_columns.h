#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kavrel {

// The columns every recorded result has, in file order, shared by the window's REC and
// `kavrelctl run/video --csv`: the time it arrived (ISO 8601 with milliseconds and the zone
// offset), the cycle (from 1), the matched teach-table row (1..21, "none"), the features with FREQ
// in spectrum lines (one decimal) and EXPT in milliseconds (three decimals, the microseconds
// exactly), the LED power, group, state bits, signed result and the five correlations. Video
// results add video_0.. (every sample the sensor sent) and spectrum_0.. (the spectrum's bins).
inline constexpr std::array<std::string_view, 18> kResultCsvColumns = {
    "time",      "cycle", "row",        "freq_lines", "ampl",  "area",  "vlen",  "dmmv",  "expt_ms",
    "led_power", "group", "state_bits", "signed",     "corr1", "corr2", "corr3", "corr4", "corr5"};

inline constexpr std::string_view kVideoColumnPrefix = "video_";
inline constexpr std::string_view kSpectrumColumnPrefix = "spectrum_";

// The spectrum a video result carries: the first half of the sensor's 256 values, bins 0..127
// (the second half mirrors it).
inline constexpr std::size_t kRecordedSpectrumBins = 128;

// Which sample columns a recording's lines carry after the result columns.
struct ResultColumns {
    std::size_t video = 0;
    std::size_t spectrum = 0;

    std::size_t fieldCount() const { return kResultCsvColumns.size() + video + spectrum; }
    friend bool operator==(const ResultColumns&, const ResultColumns&) = default;
};

inline constexpr ResultColumns kRunResultColumns{};
inline constexpr ResultColumns videoResultColumns(std::size_t videoSamples) {
    return {videoSamples, kRecordedSpectrumBins};
}

}  // namespace kavrel
