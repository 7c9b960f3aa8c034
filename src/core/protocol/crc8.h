#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kavrel {

// Value the frame CRC starts from; it is also the CRC of an empty block.
inline constexpr std::uint8_t kCrcStart = 0xAA;

// Dallas/Maxim 1-Wire CRC-8 (reflected polynomial 0x8C) started at 0xAA, no final XOR.
// Because nothing is XORed at the end, the CRC over a header including its own CRC byte is 0.
std::uint8_t Crc8(std::span<const std::uint8_t> bytes);
std::uint8_t Crc8(const std::uint8_t* buffer, std::size_t offset, std::size_t count);

}  // namespace kavrel
