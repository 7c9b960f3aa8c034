/*
 * Gives the display texts for mode fields by using the field value as an index into constant
 * tables. All views point to constant text, so callers may keep them.
 */
#include "core/config/mode_texts.h"

#include <array>

namespace kavrel {
namespace {

// The table size is deduced, so the bound follows when a table grows. An index at or past the end
// gives an empty view instead of a read beyond the array.
template <std::size_t N>
std::string_view lookUp(const std::array<std::string_view, N>& table, std::size_t index) {
    return index < N ? table[index] : std::string_view{};
}

// The position is the calculation mode, so the order carries the meaning: index 11 is "CALC =
// FREQ/AREA/AMPL (3D)".
constexpr std::array<std::string_view, 17> kCalcModes = {
    "CALC = FREQ",
    "CALC = AMPL",
    "CALC = AREA",
    "CALC = VLEN",
    "CALC = DELTA MAX-MIN VALUE",
    "CALC = FREQ/AMPL (2D) + EXPT",
    "CALC = FREQ/AREA (2D) + EXPT",
    "CALC = FREQ/VLEN (2D) + EXPT",
    "CALC = VLEN/AMPL (2D) + EXPT",
    "CALC = VLEN/AREA (2D) + EXPT",
    "CALC = VLEN/DMMV (2D) + EXPT",
    "CALC = FREQ/AREA/AMPL (3D)",
    "CALC = FREQ/VLEN/AMPL (3D)",
    "CALC = VLEN/AMPL/EXPT (3D)",
    "CALC = VLEN/AREA/EXPT (3D)",
    "CALC = VLEN/AREA/AMPL (3D)",
    "CALC = VLEN/DMMV/EXPT (3D)",
};
constexpr std::array<std::string_view, 3> kEvalModes = {"EVAL:=FIRST HIT", "EVAL:=BEST HIT",
                                                        "EVAL:=MIN DIST"};
constexpr std::array<std::string_view, 2> kGroups = {"GROUP:=OFF", "GROUP:=ON"};
constexpr std::array<std::string_view, 2> kResolutions = {"RES:=NORMAL", "RES:=HIGH"};
constexpr std::array<std::string_view, 2> kSetNames = {"PARA-SET0", "PARA-SET1"};

}  // namespace

std::string_view calcModeText(std::uint16_t calcMode) {
    return lookUp(kCalcModes, calcMode);
}
std::string_view evalModeText(std::uint16_t evalMode) {
    return lookUp(kEvalModes, evalMode);
}
std::string_view groupText(std::uint16_t structureGroup) {
    return lookUp(kGroups, structureGroup);
}
std::string_view resolutionText(std::uint16_t videoMode) {
    return lookUp(kResolutions, videoMode);
}
std::string_view setNameText(int set) {
    // The sign is tested before the cast, since a negative int would become a huge unsigned index.
    return set >= 0 ? lookUp(kSetNames, static_cast<std::size_t>(set)) : "";
}

// The count is 256 divided by the window: 8 pixels give 32 sections. Single digits have a leading
// space, so all texts are equally long. A window not listed, such as 12, gives " x sections" and
// not an empty text.
std::string_view sectionsText(std::uint16_t maxMinWindow) {
    switch (maxMinWindow) {
        case 4:
            return "64 sections";
        case 8:
            return "32 sections";
        case 16:
            return "16 sections";
        case 32:
            return " 8 sections";
        case 64:
            return " 4 sections";
        case 128:
            return " 2 sections";
        default:
            return " x sections";
    }
}

}  // namespace kavrel
