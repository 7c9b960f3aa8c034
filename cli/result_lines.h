#pragma once

#include <ostream>
#include <span>
#include <string>

#include "core/acquisition/run_result.h"

namespace kavrel::cli {

// Rows as kavrelctl numbers them in every verb: 1..21, the teach table's own numbers.
inline constexpr int kFirstRow = 1;
inline constexpr int kLastRow = 21;

// FREQ, kept in tenths of a spectrum line, in spectrum lines with one decimal: 123 -> "12.3".
std::string freqText(std::uint16_t tenths);

// One run result as a readable line: "cycle 3: row 4 FREQ 12.3 AMPL ..." (row 1..21 as the
// teach table numbers them, "none" when no vector matched).
void printResultLine(std::ostream& out, long cycle, const RunResult& result);

// CSV of the same fields; `samples` adds named columns of 16-bit values (video, spectrum).
void printResultCsvHeader(std::ostream& out,
                          std::span<const std::pair<const char*, std::size_t>> samples = {});
void printResultCsvRow(std::ostream& out, long cycle, const RunResult& result,
                       std::span<const std::span<const std::int16_t>> samples = {});

}  // namespace kavrel::cli
