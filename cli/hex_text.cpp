/*
 * Turns command-line text into bytes and numbers, and bytes back into text. Both parsers return an
 * empty optional for bad input and print nothing, so the calling verb words its own usage error.
 * An engaged but empty byte list is a valid result.
 */
#include "hex_text.h"

#include <cctype>
#include <charconv>

namespace kavrel::cli {

std::optional<std::vector<std::uint8_t>> parseHexBytes(const std::vector<std::string>& words) {
    std::string digits;
    for (const std::string& word : words) {
        std::string_view w = word;
        while (!w.empty()) {
            // Must come before the digit test, which would refuse the x. The prefix is dropped
            // wherever it turns up, so `0x55,0x05` gives the digits 5505.
            if (w.size() >= 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
                w.remove_prefix(2);
                continue;
            }
            const char c = w.front();
            w.remove_prefix(1);
            if (c == ' ' || c == ',' || c == ':' || c == '\t' || c == '\n' || c == '\r') continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            digits.push_back(c);
        }
    }
    // Digits are paired across word borders: `5 5` is the single byte 0x55, while `5 55` has three
    // digits and is refused.
    if (digits.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        std::from_chars(digits.data() + i, digits.data() + i + 2, value, 16);
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

std::string formatHexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) text.push_back(' ');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::optional<unsigned long> parseNumber(std::string_view text, unsigned long max) {
    int base = 10;
    // A bare `0x` is too short for this branch, stays decimal and fails below because parsing
    // stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Refuses overflow, trailing characters (`12a` stops at the a) and values above max.
    if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

}  // namespace kavrel::cli
