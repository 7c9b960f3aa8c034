#pragma once

#include <cstdint>
#include <string>

#include "core/protocol/access_value.h"
#include "core/protocol/hardware_record.h"

namespace kavrel::sim {

// Who the simulated sensor claims to be: the firmware text, the hardware record's values and
// the access value that order 0xC2 requires.
struct SensorIdentity {
    std::string firmwareText = "KAVREL-ORVAN V2.15.3 0815 X";
    std::int16_t serialNumber = 1234;
    std::int32_t variantCode = 739120;
    std::int16_t firmwareVersion = 215;
    std::int16_t pixelCount = 1024;
    std::uint16_t videoMax = 4095;
    std::int32_t recordId = kHardwareRecordId;
    std::uint16_t accessValue = kDefaultHwInfoAccessValue;
};

// The firmware text travels as a zero-padded block of exactly this many bytes.
inline constexpr std::size_t kFirmwareTextBytes = 72;

}  // namespace kavrel::sim
