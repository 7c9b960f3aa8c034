#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/acquisition/result_csv_columns.h"
#include "core/acquisition/run_result.h"

namespace kavrel {

// The one writer of recorded results (columns in result_csv_columns.h).
std::string resultCsvHeader(const ResultColumns& columns);
// One result line; `video` and `spectrum` fill the sample columns of `columns` (missing values
// as 0, extra ones left out).
std::string resultCsvRow(std::string_view time, long cycle, const RunResult& result,
                         const ResultColumns& columns = kRunResultColumns,
                         std::span<const std::int16_t> video = {},
                         std::span<const std::int16_t> spectrum = {});

// How many fields a CSV line holds (the recording's fields hold no commas).
std::size_t csvFieldCount(std::string_view line);

// "2026-12-19T17:05:03.042+01:00": local time with milliseconds and the zone's offset.
std::string isoTimeWithOffset(std::chrono::system_clock::time_point when);

// FREQ in tenths of a line as lines with one decimal ("44.0"); EXPT in microseconds as
// milliseconds with three decimals ("1.250").
std::string tenthsAsLines(std::uint16_t tenths);
std::string microsecondsAsMilliseconds(std::uint16_t microseconds);

}  // namespace kavrel
