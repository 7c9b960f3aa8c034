#pragma once

#include <cstdint>
#include <string_view>

namespace kavrel {

// Display texts of the mode fields. Values outside a table give an empty text; callers look up
// only normalised values.
std::string_view calcModeText(std::uint16_t calcMode);
std::string_view evalModeText(std::uint16_t evalMode);
std::string_view groupText(std::uint16_t structureGroup);
std::string_view resolutionText(std::uint16_t videoMode);
std::string_view setNameText(int set);
// The max-min window as sections of the 256-pixel line, e.g. "64 sections" for 4 pixels.
std::string_view sectionsText(std::uint16_t maxMinWindow);

}  // namespace kavrel
