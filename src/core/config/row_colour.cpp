/*
 * Picks a row's colour from a fixed palette.
 */
#include "core/config/row_colour.h"

#include <array>

namespace kavrel {
namespace {

constexpr std::array<Rgb, 15> kColours = {
    0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x800000, 0x000080,
    0x008000, 0x008080, 0x808080, 0xC0C0C0, 0x808000, 0x800080, 0x000000,
};

}  // namespace

Rgb rowColour(int row) {
    // The guard also keeps the index below from going negative, as row 0 would give -1.
    if (row < 1 || row > 21) return 0x000000;
    // Rows 16..21 start the palette over.
    return kColours[static_cast<std::size_t>((row - 1) % 15)];
}

}  // namespace kavrel
