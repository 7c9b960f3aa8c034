/*
 * Interprets what the sensor reports about itself. FirmwareInfoText cuts the text out of the reply
 * bytes, FormatFirmwareText shortens it by way of TokeniseFirmwareText, and JudgeHardwareType
 * matches the start of that short form. JudgeFirmwareVersion, VariantFor and PixelStep work on
 * numbers instead and map them to a verdict, settings or a step. The functions keep no state
 * between calls.
 */
#include "core/protocol/identification_rules.h"

#include <algorithm>

namespace kavrel {

std::string FirmwareInfoText(std::span<const std::uint8_t> data) {
    // first() requires a count within the span, so a reply shorter than 72 bytes is taken whole.
    // Without a zero byte the text runs to the end of that range.
    const auto bytes = data.first(std::min(data.size(), kFirmwareInfoBytes));
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

namespace {

// Walks a text the way the firmware text is split: each token starts after the delimiters that
// precede it and ends at the next delimiter, which is consumed.
class TokenCursor {
  public:
    explicit TokenCursor(std::string_view text) : rest_(text) {}

    std::string next(char delimiter) {
        const auto start = rest_.find_first_not_of(delimiter);
        if (start == std::string_view::npos) {
            rest_ = {};
            return {};
        }
        rest_.remove_prefix(start);
        const auto end = rest_.find(delimiter);
        std::string token(rest_.substr(0, end));
        // Just one delimiter is dropped here; repeated ones are skipped by the next call, so
        // "A..2" yields "A" and then "2", not an empty token between them.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return token;
    }

  private:
    std::string_view rest_;
};

IdentificationVerdict rejected(std::string_view popup, std::string_view status) {
    return {false, std::string(popup), std::string(status)};
}

}  // namespace

FirmwareTokens TokeniseFirmwareText(std::string_view text) {
    // The delimiter changes from '.' to blank at the third token, so the order of the calls
    // matters. "KAVREL-ORVAN.2.1 55" splits into "KAVREL-ORVAN", "2", "1" and "55", and
    // FormatFirmwareText makes "KAVREL-ORVAN.2   55" of it, leaving out the minor token.
    TokenCursor cursor(text);
    FirmwareTokens tokens;
    tokens.product = cursor.next('.');
    tokens.major = cursor.next('.');
    tokens.minor = cursor.next(' ');
    tokens.build = cursor.next(' ');
    return tokens;
}

std::string FormatFirmwareText(std::string_view firmwareInfo) {
    const FirmwareTokens t = TokeniseFirmwareText(firmwareInfo);
    return t.product + "." + t.major + "   " + t.build;
}

IdentificationVerdict JudgeHardwareType(std::string_view versionText) {
    // The match is case-sensitive and tests only the start, so the version and build that follow
    // do not matter.
    for (std::string_view prefix : {"P-MON-KAVREL", "KAVREL-ORVAN", "KAVREL-BRINE", "KAVREL-PX-DU"})
        if (versionText.starts_with(prefix)) return {true, {}, {}};

    struct Foreign {
        std::string_view prefix, popup, status;
    };
    static constexpr Foreign kForeign[] = {
        {"P-MON-QA", "Incompatible hardware detected!\nPlease use P-MON-QA-Zezir software version!",
         "Please use P-MON-QA-Zezir software version!"},
        {"P-MON-QB", "Incompatible hardware detected!\nPlease use P-MON-QB-Zezir software version!",
         "Please use P-MON-QB-Zezir software version!"},
        {"P-MON-QC", "Incompatible hardware detected!\nPlease use P-MON-QC-Zezir software version!",
         "Please use P-MON-QC-Zezir software version!"},
        {"KPX77",
         "Dorvatek KPX-TOOL firmware-version detected!\nPlease use KPX-TOOL-V4.x software!",
         "Please use KPX-TOOL-V4.x software!"},
        {"TINCTOR",
         "TINCTOR3 or similar color sensor hardware detected!\nPlease use TINCTOR3-Zezir color "
         "sensor software!",
         "Please use TINCTOR3 color sensor software!"},
    };
    for (const Foreign& f : kForeign)
        if (versionText.starts_with(f.prefix)) return rejected(f.popup, f.status);
    // Empty texts mean no popup, and the status line keeps the firmware text.
    return rejected({}, {});
}

// Each test checks an upper bound only and relies on the ones before it, so they must stay in
// ascending order. 205 passes the first and is rejected by the second, 215 is accepted by the
// third, and 220 falls through to the last message. Zero and negative versions land in the first
// range.
IdentificationVerdict JudgeFirmwareVersion(std::int16_t firmwareVersion) {
    if (firmwareVersion <= 130)
        return rejected("Incompatible firmware detected!\nUse KAVREL-Zezir version V1.3 !",
                        "Use KAVREL-Zezir version V1.3 !");
    if (firmwareVersion <= 209)
        return rejected(
            "Incompatible or older firmware detected!\nPlease use KAVREL-Zezir version V2.0 !",
            "Please use KAVREL-Zezir version V2.0 !");
    if (firmwareVersion <= 219) return {true, {}, {}};
    return rejected(
        "Incompatible or newer firmware detected!\nPlease use KAVREL-Zezir version newer than V2.1 "
        "!",
        "Please use KAVREL-Zezir version newer than V2.1 !");
}

VariantSettings VariantFor(std::int32_t variantCode) {
    const std::vector<std::pair<std::string, int>> allModes = {
        {"STATIC", 0}, {"DYN-POW", 1}, {"DYN-EXPOSE", 2}};
    // The values are assigned by position: power modes, dimmed slider, direct maximum, binary
    // maximum, hardware type. Reordering the members of VariantSettings would change their meaning
    // here. Unlisted codes get all three modes and hardware type 0.
    switch (variantCode) {
        case 730214:
        case 731958:
            return {{{"STATIC", 0}, {"DYN-EXPOSE", 2}}, true, 5, 21, 1};
        case 736402:
        case 736417:
        case 736459:
        case 736473:
            return {allModes, false, 3, 7, 3};
        case 739120:
        case 739186:
            return {allModes, false, 5, 21, 2};
        default:
            return {allModes, false, 5, 21, 0};
    }
}

std::optional<int> PixelStep(std::int32_t pixelCount) {
    // The step is not simply the count divided by 256: 1792 would give 7 but is listed with 8.
    // Only exact counts match, with no rounding to a neighbour.
    static constexpr std::pair<std::int32_t, int> kSteps[] = {
        {256, 1},   {512, 2},   {768, 3},   {1024, 4},   {1180, 5},   {1280, 5},
        {1536, 6},  {1792, 8},  {1920, 8},  {2048, 8},   {2360, 10},  {2560, 10},
        {3072, 12}, {4096, 16}, {4608, 18}, {4720, 18},  {5120, 18},  {6144, 24},
        {8192, 32}, {9216, 40}, {9440, 40}, {10240, 40}, {12288, 48}, {16384, 64},
    };
    for (const auto& [count, step] : kSteps)
        if (count == pixelCount) return step;
    return std::nullopt;
}

std::array<double, 256> VideoXValues(int step) {
    std::array<double, 256> x{};
    // With step 4 the values run 0, 4, 8 up to 1020.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i) * step;
    return x;
}

}  // namespace kavrel
