#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::cli {

// Parses hex bytes given as one string or several words ("55 05 00", "550500", "0x55,0x05").
// Returns nothing for a non-hex character or an odd number of digits.
std::optional<std::vector<std::uint8_t>> parseHexBytes(const std::vector<std::string>& words);

// "55 05 00 00": upper-case pairs separated by single blanks.
std::string formatHexBytes(std::span<const std::uint8_t> bytes);

// Decimal or 0x-hex unsigned number no larger than `max`.
std::optional<unsigned long> parseNumber(std::string_view text, unsigned long max);

}  // namespace kavrel::cli
