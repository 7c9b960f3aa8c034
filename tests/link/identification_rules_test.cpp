/*
 * Checks the rules that decide whether a connected sensor is accepted and which settings follow
 * from it, with plain values and no link. The tests go in the order of the data: reply bytes
 * become text, the text is split and reformatted, then the family prefix and the version number
 * are judged. Variant code and pixel count are looked up after that. Most tests walk a table of
 * cases and stream the input into each expectation, so a failure names its row. The tests share no
 * state and can run in any order.
 */
#include "core/protocol/identification_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrel {
namespace {

TEST(FirmwareText, TokensFollowTheDelimiterRules) {
    // The product runs to the first full stop, so it keeps its space and the "V2". The next full
    // stop ends "15", spaces end "3" and "0815", and the trailing X belongs to no token.
    const FirmwareTokens t = TokeniseFirmwareText("KAVREL-ORVAN V2.15.3 0815 X");
    EXPECT_EQ(t.product, "KAVREL-ORVAN V2");
    EXPECT_EQ(t.major, "15");
    EXPECT_EQ(t.minor, "3");
    EXPECT_EQ(t.build, "0815");
}

TEST(FirmwareText, FormattedTextOfTypicalAndDegenerateTexts) {
    struct Case {
        const char* firmware;
        const char* formatted;
    };
    // The formatted text is product, full stop, major, three spaces, build; the minor token is
    // dropped. Missing tokens become empty but the separators stay, so an empty input still gives
    // a full stop and three spaces. In "P.Q.R" the R is the minor token and therefore vanishes.
    const Case cases[] = {
        {"KAVREL-ORVAN V2.15.3 0815 X", "KAVREL-ORVAN V2.15   0815"},
        {"ABC", "ABC.   "},
        {"", ".   "},
        {"..A..B.  C  D", "A.B   D"},  // leading delimiters are skipped before each token
        {"P.Q", "P.Q   "},
        {"P.Q.R", "P.Q   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFirmwareText(c.firmware), c.formatted) << c.firmware;
}

TEST(FirmwareText, EndsAtTheFirstZeroAndAfter72Bytes) {
    // No zero among the 100 bytes, so only the cap of 72 can end the text; the zero put at index 5
    // then leaves five characters.
    std::vector<std::uint8_t> data(100, 'A');
    EXPECT_EQ(FirmwareInfoText(data), std::string(72, 'A'));
    data[5] = 0;
    EXPECT_EQ(FirmwareInfoText(data), "AAAAA");
    EXPECT_EQ(FirmwareInfoText({}), "");
}

TEST(HardwareType, AcceptedAndForeignFamilies) {
    struct Case {
        const char* version;
        bool accepted;
        const char* status;
        bool popup;
    };
    // A refusal with an empty status and no popup means the family is unknown: the verdict brings
    // no message of its own. The recognised foreign families name the program to use instead.
    const Case cases[] = {
        {"P-MON-KAVREL V2.15   1", true, "", false},
        {"KAVREL-ORVAN V2.15   1", true, "", false},
        {"KAVREL-BRINE.x   ", true, "", false},
        {"KAVREL-PX-DU", true, "", false},
        {"P-MON-QA V1.0   7", false, "Please use P-MON-QA-Zezir software version!", true},
        {"P-MON-QB", false, "Please use P-MON-QB-Zezir software version!", true},
        {"P-MON-QC", false, "Please use P-MON-QC-Zezir software version!", true},
        {"KPX77-A", false, "Please use KPX-TOOL-V4.x software!", true},
        {"TINCTOR3", false, "Please use TINCTOR3 color sensor software!", true},
        {"ABC.   ", false, "", false},
        {"kavrel-orvan", false, "", false},  // prefixes are compared letter for letter
        {" KAVREL-ORVAN", false, "", false},
    };
    for (const Case& c : cases) {
        const IdentificationVerdict v = JudgeHardwareType(c.version);
        EXPECT_EQ(v.accepted, c.accepted) << c.version;
        EXPECT_EQ(v.statusText, c.status) << c.version;
        EXPECT_EQ(!v.popupText.empty(), c.popup) << c.version;
    }
    // The popup is worded separately from the status text, so both need checking. "TINCTOR"
    // without its 3 is matched too.
    EXPECT_EQ(
        JudgeHardwareType("TINCTOR").popupText,
        "TINCTOR3 or similar color sensor hardware detected!\nPlease use TINCTOR3-Zezir color "
        "sensor software!");
    EXPECT_EQ(JudgeHardwareType("KPX77").popupText,
              "Dorvatek KPX-TOOL firmware-version detected!\nPlease use KPX-TOOL-V4.x software!");
}

TEST(FirmwareVersion, Bands) {
    const std::string v13 = "Use KAVREL-Zezir version V1.3 !";
    const std::string v20 = "Please use KAVREL-Zezir version V2.0 !";
    const std::string newer = "Please use KAVREL-Zezir version newer than V2.1 !";
    struct Case {
        std::int16_t version;
        bool accepted;
        std::string status;
    };
    // Both sides of each band edge are listed: 130 and 131, 209 and 210, 219 and 220. Negative
    // numbers and zero fall in the lowest band, and the largest 16-bit value in the highest.
    const Case cases[] = {
        {-5, false, v13},    {0, false, v13},       {130, false, v13}, {131, false, v20},
        {209, false, v20},   {210, true, ""},       {215, true, ""},   {219, true, ""},
        {220, false, newer}, {32767, false, newer},
    };
    for (const Case& c : cases) {
        const IdentificationVerdict v = JudgeFirmwareVersion(c.version);
        EXPECT_EQ(v.accepted, c.accepted) << c.version;
        EXPECT_EQ(v.statusText, c.status) << c.version;
    }
    EXPECT_EQ(JudgeFirmwareVersion(131).popupText,
              "Incompatible or older firmware detected!\nPlease use KAVREL-Zezir version V2.0 !");
    EXPECT_EQ(JudgeFirmwareVersion(130).popupText,
              "Incompatible firmware detected!\nUse KAVREL-Zezir version V1.3 !");
    EXPECT_EQ(JudgeFirmwareVersion(220).popupText,
              "Incompatible or newer firmware detected!\nPlease use KAVREL-Zezir version newer "
              "than V2.1 !");
}

TEST(Variant, TableRows) {
    using Items = std::vector<std::pair<std::string, int>>;
    const Items all = {{"STATIC", 0}, {"DYN-POW", 1}, {"DYN-EXPOSE", 2}};
    // The numbers are part of the items, not list positions: DYN-EXPOSE keeps 2 although it moves
    // up to second place.
    const Items noPow = {{"STATIC", 0}, {"DYN-EXPOSE", 2}};
    struct Case {
        std::int32_t code;
        Items modes;
        bool dimmed;
        std::uint16_t direct, binary, type;
    };
    // Codes match exactly. 736400 lies just below 736402 yet gets the same defaults as 0: all
    // modes, limits 5 and 21, type 0.
    const Case cases[] = {
        {730214, noPow, true, 5, 21, 1}, {731958, noPow, true, 5, 21, 1},
        {736402, all, false, 3, 7, 3},   {736417, all, false, 3, 7, 3},
        {736459, all, false, 3, 7, 3},   {736473, all, false, 3, 7, 3},
        {739120, all, false, 5, 21, 2},  {739186, all, false, 5, 21, 2},
        {0, all, false, 5, 21, 0},       {736400, all, false, 5, 21, 0},
    };
    for (const Case& c : cases) {
        const VariantSettings v = VariantFor(c.code);
        EXPECT_EQ(v.powerModes, c.modes) << c.code;
        EXPECT_EQ(v.powerSliderDimmed, c.dimmed) << c.code;
        EXPECT_EQ(v.maxVecDirect, c.direct) << c.code;
        EXPECT_EQ(v.maxVecBinary, c.binary) << c.code;
        EXPECT_EQ(v.hardwareType, c.type) << c.code;
    }
}

TEST(PixelSteps, TableValuesIncludingTheIrregularOnes) {
    // The step is not simply the count divided by 256, so a formula cannot replace the table: 1792
    // / 256 is 7 but the step is 8, and 5120 / 256 is 20 but the step is 18.
    const std::pair<int, int> table[] = {
        {256, 1},   {512, 2},   {768, 3},   {1024, 4},   {1180, 5},   {1280, 5},
        {1536, 6},  {1792, 8},  {1920, 8},  {2048, 8},   {2360, 10},  {2560, 10},
        {3072, 12}, {4096, 16}, {4608, 18}, {4720, 18},  {5120, 18},  {6144, 24},
        {8192, 32}, {9216, 40}, {9440, 40}, {10240, 40}, {12288, 48}, {16384, 64},
    };
    for (const auto& [count, step] : table) EXPECT_EQ(PixelStep(count), step) << count;
    // Counts outside the table give no step, even next to an entry as 255 and 257 are; nothing is
    // rounded to a neighbour.
    for (int odd : {0, 100, 255, 257, 1000, 3000, 20000}) EXPECT_FALSE(PixelStep(odd)) << odd;
}

TEST(PixelSteps, VideoPositions) {
    // Each position checked is index times step, from 0 up to 255 * 18 = 4590. Whole numbers of
    // this size are exact in a double, so plain equality is enough.
    const auto x = VideoXValues(18);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 18.0);
    EXPECT_EQ(x[255], 255.0 * 18);
}

}  // namespace
}  // namespace kavrel
