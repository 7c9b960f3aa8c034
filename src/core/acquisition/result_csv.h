#pragma once

#include <string>
#include <string_view>

#include "core/acquisition/run_result.h"

namespace kavrel {

// The recording file of the run and video loops: one line per result, with the time it arrived.
// The row is counted from 1 as the teach table numbers it, "none" when no vector matched.
std::string resultCsvHeader();
std::string resultCsvRow(std::string_view timeStamp, const RunResult& result);

}  // namespace kavrel
