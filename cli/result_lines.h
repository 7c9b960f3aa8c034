#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/acquisition/run_result.h"

namespace kavrel::cli {

// Rows as kavrelctl numbers them in every verb: 1..21, the teach table's own numbers.
inline constexpr int kFirstRow = 1;
inline constexpr int kLastRow = 21;

// FREQ, kept in tenths of a spectrum line, in spectrum lines with one decimal: 123 -> "12.3".
std::string freqText(std::uint16_t tenths);

// One run result as a readable line: "cycle 3: row 4 FREQ 12.3 AMPL ...\n" (row 1..21 as the
// teach table numbers them, "none" when no vector matched).
std::string resultLine(long cycle, const RunResult& result);

// The second line of a video cycle: the profile's range and the spectrum's peak; empty for a run
// cycle (no samples).
std::string videoSummary(std::span<const std::int16_t> video,
                         std::span<const std::int16_t> spectrum);

}  // namespace kavrel::cli
