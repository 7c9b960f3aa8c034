#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavrel {

// The firmware text occupies the first 72 data bytes of the order 0x07 reply.
inline constexpr std::size_t kFirmwareInfoBytes = 72;

// The firmware text as received: at most 72 characters, ending at the first zero byte.
std::string FirmwareInfoText(std::span<const std::uint8_t> data);

// The four tokens of a firmware text: up to the first '.', up to the next '.', up to the next
// blank, up to the next blank. Each search skips leading delimiters; a missing token is empty.
struct FirmwareTokens {
    std::string product, major, minor, build;
};
FirmwareTokens TokeniseFirmwareText(std::string_view text);

// The short firmware text: token 1, '.', token 2, three blanks, token 4.
std::string FormatFirmwareText(std::string_view firmwareInfo);

// What the identification decides about a text or a number, and what it tells the user.
struct IdentificationVerdict {
    bool accepted = false;
    std::string popupText;   // empty: no popup
    std::string statusText;  // empty: statusText keeps the formatted firmware text
};
inline constexpr std::string_view kAttentionTitle = "Attention !!!";

// By the prefix of the formatted firmware text: the four accepted hardware types, the five known
// foreign families with their messages, anything else rejected silently.
IdentificationVerdict JudgeHardwareType(std::string_view versionText);
// By the hardware record's firmware version: 210 to 219 are accepted.
IdentificationVerdict JudgeFirmwareVersion(std::int16_t firmwareVersion);

// What a sensor variant changes in the program.
struct VariantSettings {
    std::vector<std::pair<std::string, int>> powerModes;
    bool powerSliderDimmed = false;
    std::uint16_t maxVecDirect = 5;
    std::uint16_t maxVecBinary = 21;
    std::uint16_t hardwareType = 0;
};
VariantSettings VariantFor(std::int32_t variantCode);

// Pixel step between the 256 video points for a receiver of `pixelCount` pixels; nothing for a
// count the table does not list (the program then uses step 4 and 1024 pixels).
std::optional<int> PixelStep(std::int32_t pixelCount);
inline constexpr int kDefaultPixelStep = 4;
inline constexpr std::int16_t kDefaultPixelCount = 1024;
inline constexpr std::int16_t kMinimumPixelCount = 256;

std::array<double, 256> VideoXValues(int step);

}  // namespace kavrel
