#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::cli {

// Prints every header field, both CRCs and what is missing or left over, one field a line, each
// line starting with `lineStart`. Returns whether the bytes are one valid frame.
bool explainFrame(std::span<const std::uint8_t> bytes, std::string_view lineStart);

// decode --trace FILE: explains every frame of a wire trace and lists its events.
int runDecodeTrace(const std::vector<std::string>& args);

}  // namespace kavrel::cli
