#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class QFrame;
class QLabel;

namespace kavrel {

struct AppState;

// One text of the brand band: position in pixels, size in points.
struct BrandText {
    std::string_view text;
    int left;
    int top;
    int size;
};

// How the brand band looks: colours 0xRRGGBB, the logo (a resource path) and where everything
// stands. The name and version labels take their texts from AppState.
struct BrandEntry {
    std::uint32_t bandColour;
    std::string_view logoFile;
    int logoLeft;
    int logoTop;
    std::uint32_t textBackground;
    std::uint32_t textColour;
    std::array<BrandText, 3> lines;
    BrandText name;
    BrandText version;
};

// The brand this program ships with.
const BrandEntry& ourBrand();

// ShowBrand: colours the band, shows the logo and puts the five texts on the band (three brand
// lines, productName, versionText), each with buildText as its tooltip; a text that would run
// into the one before it moves just past it. The texts are copied,
// so a later versionText does not change the label.
void ShowBrand(QFrame* band, QLabel* logo, const AppState& state, const BrandEntry& entry);

}  // namespace kavrel
