/*
 * Turns one sensor result and the window's current state into a description of what the panel
 * shows, without touching a control itself. Plain readings are copied across, while the row marks
 * depend on which set the result belongs to and the sliders on the exposure mode.
 */
#include "core/acquisition/run_result_view.h"

#include "core/config/parameter_rules.h"
#include "core/config/parameter_set.h"

namespace kavrel {
namespace {

constexpr std::uint16_t kExposureModeDynPow = 1;
constexpr std::uint16_t kExposureModeDynExpose = 2;

}  // namespace

RunResultView planRunResult(const RunResult& r, const RunResultContext& context) {
    RunResultView view;
    view.freq = r.freq;
    view.exposureMs = r.exposure / 1000.0;
    view.ampl = r.ampl;
    view.area = r.area;
    view.vlen = r.vlen;
    view.dmmv = r.dmmv;
    view.signedResult = r.signedResult;
    view.group = r.group;

    // Value 1 lights lamp A, 2 lamp B and 3 both; with anything else both stay dark.
    view.lampA = r.stateBits == 1 || r.stateBits == 3;
    view.lampB = r.stateBits == 2 || r.stateBits == 3;
    view.setLabelColour = r.stateBits == 1 ? colours::kDarkGreen : colours::kBlack;
    view.setNameLabelsFollow = context.currentSet == 1;

    // With the trigger input choosing the set, a result of the other set says nothing about the
    // displayed table.
    const bool otherSetsResult =
        context.set0ExtTriggerMode == kTriggerSelectsSet && r.stateBits != context.currentSet;
    // For a result of the other set, the correlations stay zero and both row marks stay at kNoRow.
    if (!otherSetsResult) {
        for (std::size_t i = 0; i < view.correlations.size(); ++i) {
            view.correlations[i] = r.correlations[i];
        }
        if (r.matchedVector == kNoMatchedVector) {
            view.boldRow = context.selectedRow;
        } else if (r.matchedVector < kTeachRows) {
            view.greenRow = r.matchedVector;
        }
    }

    view.vectorValue = r.matchedVector;
    if (r.matchedVector == kNoMatchedVector) {
        view.vectorBackground = colours::kRed;
        view.vectorText = colours::kWhite;
    }

    // In other modes both sliders stay unset, so the result carries no position for them.
    if (context.exposureMode == kExposureModeDynExpose) view.exposureSliderMs = view.exposureMs;
    if (context.exposureMode == kExposureModeDynPow) view.powerSlider = r.ledPower;

    view.showCurrentResult2D = runResultMovesCursors2D(context.pageIndex);
    return view;
}

}  // namespace kavrel
