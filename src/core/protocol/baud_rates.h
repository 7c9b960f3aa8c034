#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavrel {

// The sensor's serial line rates in bit/s by baud index: the index the parameter set stores, the
// baud-rate order sends and the connection page's ring offers.
inline constexpr std::array<std::int32_t, 5> kBaudRates = {9600, 19200, 38400, 57600, 115200};
inline constexpr int kBaudIndexCount = static_cast<int>(kBaudRates.size());

// The rate of `baudIndex`; `fallback` for an index outside the table.
constexpr std::int32_t baudRateOf(int baudIndex, std::int32_t fallback) {
    if (baudIndex < 0 || baudIndex >= kBaudIndexCount) return fallback;
    return kBaudRates[static_cast<std::size_t>(baudIndex)];
}

// The baud index of `bitsPerSecond`; nothing for a rate the sensor does not speak.
constexpr std::optional<int> baudIndexOf(std::uint64_t bitsPerSecond) {
    for (int i = 0; i < kBaudIndexCount; ++i)
        if (static_cast<std::uint64_t>(kBaudRates[static_cast<std::size_t>(i)]) == bitsPerSecond)
            return i;
    return std::nullopt;
}

namespace detail {

// Room for the digits of the highest rate and the end of the text.
inline constexpr std::size_t kBaudTextSize = 8;

// Each rate as decimal text, made from kBaudRates so the two can never differ.
inline constexpr auto kBaudRateTexts = [] {
    std::array<std::array<char, kBaudTextSize>, kBaudRates.size()> texts{};
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        std::size_t digits = 0;
        for (std::int32_t rest = kBaudRates[i]; rest > 0; rest /= 10) ++digits;
        std::int32_t rest = kBaudRates[i];
        for (std::size_t d = digits; d > 0; --d, rest /= 10)
            texts[i][d - 1] = static_cast<char>('0' + rest % 10);
    }
    return texts;
}();

}  // namespace detail

// The rate of `baudIndex` (0..kBaudIndexCount - 1) as text, "9600" .. "115200".
constexpr std::string_view baudRateText(std::size_t baudIndex) {
    return detail::kBaudRateTexts[baudIndex].data();
}

}  // namespace kavrel
