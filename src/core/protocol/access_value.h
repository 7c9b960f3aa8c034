#pragma once

#include <cstdint>

namespace kavrel {

// Access argument that order 0xC2 (hardware-information block) must carry. The sensor answers
// the order only with this value; the program keeps it as a link setting with this default.
inline constexpr std::uint16_t kDefaultHwInfoAccessValue = 0x5A3C;

}  // namespace kavrel
