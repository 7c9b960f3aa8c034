#pragma once

#include <cstdint>

namespace kavrel {

// Layout identifier of the hardware record; any other value means the program applies defaults.
inline constexpr std::int32_t kHardwareRecordId = 402059;

// The sensor's identification record, the first 28 data bytes of the order 0x0A reply.
struct HardwareRecord {
    std::int32_t recordId = 0;
    std::int32_t variantCode = 0;
    std::int16_t serialNumber = 0;
    std::int16_t firmwareVersion = 0;
    std::uint16_t unused12 = 0;
    std::int16_t pixelCount = 0;
    std::uint32_t unused16 = 0;
    std::uint16_t videoMax = 0;
    std::uint16_t unused22[3] = {};
};
static_assert(sizeof(HardwareRecord) == 28);

}  // namespace kavrel
