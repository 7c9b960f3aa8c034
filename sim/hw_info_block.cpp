/*
 * Derives the hardware record and the information block from the sensor's identity alone, so the
 * same identity gives the same bytes each time.
 */
#include "sim/hw_info_block.h"

#include <algorithm>
#include <cstring>

#include "core/config/byte_view.h"

namespace kavrel::sim {

HardwareRecord hardwareRecordOf(const SensorIdentity& identity) {
    HardwareRecord r;
    r.recordId = identity.recordId;
    r.variantCode = identity.variantCode;
    r.serialNumber = identity.serialNumber;
    r.firmwareVersion = identity.firmwareVersion;
    r.pixelCount = identity.pixelCount;
    r.videoMax = identity.videoMax;
    return r;
}

std::array<std::uint8_t, kHwInfoBlockBytes> hwInfoBlock(const SensorIdentity& identity) {
    std::array<std::uint8_t, kHwInfoBlockBytes> block{};
    const HardwareRecord record = hardwareRecordOf(identity);
    const auto recordBytes = bytesOf(record);
    std::copy(recordBytes.begin(), recordBytes.end(), block.begin());
    const std::size_t textAt = recordBytes.size();
    // Longer text is cut; after shorter text the zeros from the block's initialisation remain.
    const std::size_t textBytes = std::min(identity.firmwareText.size(), kFirmwareTextBytes);
    std::memcpy(block.data() + textAt, identity.firmwareText.data(), textBytes);

    // Per-pixel-group gain words around 0x0800, different for every serial number.
    const std::size_t calibrationAt = textAt + kFirmwareTextBytes;
    auto seed =
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(identity.serialNumber)) * 2654435761u;
    // Each round advances a linear congruential generator and uses its upper bits, as the low ones
    // repeat after short periods. Seven bits, 0 to 127, less 64 put the word between 0x07C0 and
    // 0x083F.
    for (std::size_t at = calibrationAt; at + 1 < block.size(); at += 2) {
        seed = seed * 1664525u + 1013904223u;
        const auto word = static_cast<std::uint16_t>(0x0800 + ((seed >> 16) & 0x7F) - 0x40);
        block[at] = static_cast<std::uint8_t>(word & 0xFF);
        block[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    return block;
}

}  // namespace kavrel::sim
