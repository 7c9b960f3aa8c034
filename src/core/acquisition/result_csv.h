#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/acquisition/run_result.h"

namespace kavrel {

// The recording file of the run and video loops: one line per result, with the time it arrived.
// The row is counted from 1 as the teach table numbers it, "none" when no vector matched. Video
// mode adds the intensity profile (video_0..video_255) and the first 128 values of the sensor's
// spectrum (spectrum_0..spectrum_127), the columns `kavrelctl video --csv` writes.
enum class ResultColumns { Unknown, Run, Video };

std::string resultCsvHeader(ResultColumns columns = ResultColumns::Run);
std::string resultCsvRow(std::string_view timeStamp, const RunResult& result);
std::string resultCsvRow(std::string_view timeStamp, const RunResult& result,
                         std::span<const std::int16_t> video,
                         std::span<const std::int16_t> spectrum);

// Which columns a header or result line of a recording file has, told by how many it has.
ResultColumns resultColumnsOfLine(std::string_view line);

}  // namespace kavrel
