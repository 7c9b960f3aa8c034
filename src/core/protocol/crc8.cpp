/*
 * Computes the frame checksum with one table lookup per byte; the table is built at compile time
 * by the bitwise method and spot-checked by the static_assert.
 */
#include "core/protocol/crc8.h"

#include <array>

namespace kavrel {
namespace {

constexpr std::array<std::uint8_t, 256> makeTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0x8Cu : crc >> 1;
        table[i] = static_cast<std::uint8_t>(crc);
    }
    return table;
}

constexpr auto kTable = makeTable();
static_assert(kTable[1] == 0x5E && kTable[7] == 0x83 && kTable[128] == 0x8C && kTable[255] == 0x35);

}  // namespace

std::uint8_t Crc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = kCrcStart;
    for (std::uint8_t b : bytes) crc = kTable[crc ^ b];
    return crc;
}

std::uint8_t Crc8(const std::uint8_t* buffer, std::size_t offset, std::size_t count) {
    // Returning early means buffer + offset is not formed for an empty block, whatever the
    // pointer.
    if (count == 0) return kCrcStart;
    return Crc8(std::span<const std::uint8_t>(buffer + offset, count));
}

}  // namespace kavrel
