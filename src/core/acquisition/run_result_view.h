#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/acquisition/display_pages.h"
#include "core/acquisition/plot_geometry.h"
#include "core/acquisition/run_result.h"

namespace kavrel {

// No teach-table row: the row fields below hold this when nothing is to be marked.
inline constexpr std::uint16_t kNoRow = kNoMatchedVector;

// What the window knows besides the result itself.
struct RunResultContext {
    int pageIndex = 0;  // active page of TABdisplay
    std::uint16_t set0ExtTriggerMode = 0;
    std::uint16_t currentSet = 0;
    std::uint16_t exposureMode = 0;  // of the displayed set
    std::uint16_t selectedRow = 0;   // zero-based row shown in NUMrow
};

// How one run result appears on the main panel and the teach table page.
struct RunResultView {
    Rgb logAndStatusColour = colours::kBlack;  // TEXTBOXconnectionLog and STRINGstatus

    // Indicators.
    std::uint16_t freq = 0;   // NUMresultFreq, in tenths as sent
    double exposureMs = 0.0;  // NUMresultExposure
    std::uint16_t ampl = 0;
    std::uint16_t area = 0;
    std::uint16_t vlen = 0;
    std::uint16_t dmmv = 0;
    std::int16_t signedResult = 0;
    std::uint16_t group = 0;

    // State lamps and set labels. The set label of PANEL always takes the colour, the three
    // TEXTsetName labels only when setNameLabelsFollow is set.
    bool lampA = false;
    bool lampB = false;
    Rgb setLabelColour = colours::kBlack;
    bool setNameLabelsFollow = false;

    // TABLEteach: every data cell turns white first, then these zero-based rows are marked.
    std::uint16_t greenRow = kNoRow;             // light-green background, columns 1..9
    std::uint16_t boldRow = kNoRow;              // bold text, columns 1..9
    std::array<std::int16_t, 5> correlations{};  // rows 1..5 of TABLEcorrelation

    // NUMresultVector.
    std::uint16_t vectorValue = 0;
    Rgb vectorBackground = colours::kGreen;
    Rgb vectorText = colours::kBlack;

    // Sliders that follow the sensor's regulation.
    std::optional<double> exposureSliderMs;    // SLIDEexposureTime in DYN-EXPOSE
    std::optional<std::uint16_t> powerSlider;  // SLIDEPower in DYN-POW

    bool showCurrentResult2D = false;  // the 2D page is active: its cursors follow the result
};

// Whether a run result shown with TABdisplay on `pageIndex` moves the 2D page's cursors.
inline bool runResultMovesCursors2D(int pageIndex) {
    return pageIndex == kEvaluation2DPage;
}

RunResultView planRunResult(const RunResult& result, const RunResultContext& context);

}  // namespace kavrel
