#pragma once

#include <array>
#include <cstdint>

#include "core/protocol/hardware_record.h"
#include "sim/sensor_identity.h"

namespace kavrel::sim {

inline constexpr std::size_t kHwInfoBlockBytes = 512;

HardwareRecord hardwareRecordOf(const SensorIdentity& identity);

// The 512-byte hardware-information block of order 0xC2: the hardware record, the firmware text
// (72 bytes) and the pixel calibration words of this sensor, little-endian words.
std::array<std::uint8_t, kHwInfoBlockBytes> hwInfoBlock(const SensorIdentity& identity);

}  // namespace kavrel::sim
