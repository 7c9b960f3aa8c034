#pragma once

#include <cstdint>

namespace kavrel {

// 24-bit colour 0xRRGGBB.
using Rgb = std::uint32_t;

// Legend colour of teach-table row 1..21, in which the evaluation graphs draw that vector.
// Rows outside 1..21 give black.
Rgb rowColour(int row);

}  // namespace kavrel
