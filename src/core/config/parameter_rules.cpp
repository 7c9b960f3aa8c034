/*
 * Decides what the parameter panel shows and which records change when a control is changed, the
 * panel is collected or a set is shown. The rules take panel values or records and return outcome
 * structs that the window applies; they keep no state between calls. The vector number ties much
 * of it together, as it determines the legend rows, the row maximum and part of the input to the
 * column layout. collectPanelIntoRecords carries values from the panel to the records, and
 * parameterSetView carries them back after normalising the set.
 */
#include "core/config/parameter_rules.h"

#include <algorithm>

#include "core/config/calc_modes.h"
#include "core/config/mode_texts.h"
#include "core/config/units.h"

namespace kavrel {
namespace {

constexpr std::uint16_t kOutModeBinary = 2;
constexpr std::uint16_t kHardwareBinary7 = 3;

// The hints the vector-number rule shows, letter for letter as the sensor's users know them.
constexpr std::string_view kGroup21 =
    "MAX-VEC-NO = 21 in BINARY/GROUP mode\n\nfor PX-DU-KAVREL hardware !";
constexpr std::string_view kBinary7 =
    "MAX-VEC-NO = 7 in BINARY modes\nfor PX-DU-KAVREL hardware    \n              --->\t\t\t   "
    "\nSet STURCTURE GROUP = ON in PA1-TAB! ";
constexpr std::string_view kBinary21 =
    "MAX-VEC-NO = 21 in BINARY modes\nfor ORVAN / BRINE hardware! ";
// The Arrow texts are used by applyVectorLimits and the Or texts by outModeChange; they differ
// only in their third line.
constexpr std::string_view kDirect3Arrow =
    "MAX-VEC-NO = 3 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
constexpr std::string_view kDirect5Arrow =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
constexpr std::string_view kDirect3Or =
    "MAX-VEC-NO = 3 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  or    \nSet STURCTURE GROUP = ON in PA1-TAB! ";
constexpr std::string_view kDirect5Or =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  or    \nSet STURCTURE GROUP = ON in PA1-TAB! ";

// Either condition is enough: with the structure group on, the direct limit does not apply,
// whatever the output mode.
bool binaryModes(const PanelValues& panel) {
    return panel.digOutMode == kOutModeBinary || panel.structureGroup == 1;
}

// The hint after the binary limit (group off). The structure group's commit names the 7-vector
// limit whenever the number stands at 7. A change of NUMmaxvec words it after the hardware: type 3
// (the PX-DU variants) is the one whose binary limit is 7, types 0..2 (ORVAN, BRINE and unknown
// variants) have 21. The sensor's raw variant code is a six-digit number that never equals 0..3,
// so testing it would silence both hints; the hardware type is the value the limits come from.
std::string_view binaryHint(int n, const VectorLimits& limits, VectorLimitCaller caller) {
    if (caller == VectorLimitCaller::StructureGroup) return n == 7 ? kBinary7 : std::string_view{};
    if (limits.hardwareType == kHardwareBinary7) return n >= 7 ? kBinary7 : std::string_view{};
    return n >= kTeachRows ? kBinary21 : std::string_view{};
}

// Legend rows first..last (1-based, clipped to the table) get `dimmed`.
void setLegendRows(LegendColumn& legend, int first, int last, bool dimmed) {
    // The clipping keeps row - 1 inside the table. A range whose first row lies after its last
    // does nothing, so callers can pass n + 1 even when n is already the last row.
    for (int row = std::max(first, 1); row <= std::min(last, kTeachRows); ++row)
        legend[static_cast<std::size_t>(row - 1)] = dimmed;
}

// NUMrow counts from 0, so 21 vectors give a maximum of 20. A vector number of 0 gives 0 rather
// than -1.
int rowMaximumFor(int vectorNumber) {
    return std::max(vectorNumber - 1, 0);
}

}  // namespace

VectorLimitOutcome applyVectorLimits(const PanelValues& panel, int numRow,
                                     const VectorLimits& limits, VectorLimitCaller caller) {
    int n = panel.maxVectorNo;
    int r = numRow;
    int l = limits.group;
    // Returns whether the number was above the limit; a number equal to the limit is not cut. The
    // direct branch shows its hint only after a cut, while the group and binary branches choose
    // theirs from the number that remains.
    const auto cutTo = [&](int limit) {
        if (n <= limit) return false;
        n = r = l = limit;
        return true;
    };

    VectorLimitOutcome out;
    if (binaryModes(panel)) {
        if (panel.structureGroup == 1) {
            cutTo(limits.group);
            // Shown at 21 whether or not anything was cut.
            if (n == kTeachRows) out.message = kGroup21;
        } else {
            cutTo(limits.binary);
            out.message = binaryHint(n, limits, caller);
        }
    } else if (cutTo(limits.direct)) {
        out.message = limits.direct == 3 ? kDirect3Arrow : kDirect5Arrow;
    }

    out.maxVec = static_cast<std::uint16_t>(n);
    setLegendRows(out.legend, 1, l, false);
    setLegendRows(out.legend, n + 1, l, true);
    out.layout = applyColumnLayout(panel.calcMode, panel.evalMode, n, panel.structureGroup);
    out.rowMaximum = rowMaximumFor(n);
    // r counts from 0, so r + 1 is the selected vector. A cut has set r to the limit, so the row
    // then always moves to the last one, even if numRow was lower: 12 cut to 5 with numRow 2 gives
    // row 4. Without a cut, `row` stays empty as long as the selected vector is within n.
    if (r + 1 > n) out.row = rowMaximumFor(n);
    return out;
}

// The two directions take their number from different places. With a stored number of 21 and 5 on
// the panel, a change to binary brings back 21. With 7 on the panel and a direct limit of 3, a
// change to direct gives 3, a hint and a row maximum of 2. The record itself is not written here.
OutModeOutcome outModeChange(const PanelValues& panel, std::uint16_t storedMaxVectorNo,
                             const VectorLimits& limits) {
    OutModeOutcome out;
    int n = 0;
    if (binaryModes(panel)) {
        // Back to the record's number: the binary modes take what the set was shown with.
        n = storedMaxVectorNo;
        setLegendRows(out.legend, n + 1, kTeachRows, true);
    } else {
        n = panel.maxVectorNo;
        if (n > limits.direct) {
            n = limits.direct;
            out.message = limits.direct == 3 ? kDirect3Or : kDirect5Or;
        }
        setLegendRows(out.legend, 1, n, false);
        setLegendRows(out.legend, n + 1, kTeachRows, true);
    }
    out.maxVec = static_cast<std::uint16_t>(n);
    out.layout = applyColumnLayout(panel.calcMode, panel.evalMode, n, panel.structureGroup);
    out.rowMaximum = rowMaximumFor(n);
    return out;
}

StructureGroupOutcome structureGroupChange(const PanelValues& panel, int numRow,
                                           const VectorLimits& limits) {
    // The group column of rows 1..N follows the group through the layout the rule applies.
    return {panel.structureGroup == 1,
            applyVectorLimits(panel, numRow, limits, VectorLimitCaller::StructureGroup)};
}

// Mode 3 keeps the current set and writes no record. Any other mode forces SET0 and writes the
// mode into the record that is not on the panel.
TriggerModeOutcome triggerModeChange(std::uint16_t newMode, std::uint16_t currentSet,
                                     SensorConfiguration& config) {
    TriggerModeOutcome out;
    if (newMode == kTriggerSelectsSet) {
        out.setSwitchEnabled = true;
        out.currentSet = currentSet;
        return out;
    }
    out.setSwitchValue = 0;
    out.currentSet = 0;
    if (currentSet == 0) {
        // SET0 takes the mode from the panel at the next collect.
        config.paramSet(1).extTriggerMode = newMode;
    } else {
        // SET0 is about to be shown from its record, so the new mode has to be in there first;
        // otherwise the panel would come back with SET0's old mode.
        config.paramSet(0).extTriggerMode = newMode;
        out.showSet0 = true;
    }
    return out;
}

void prepareSetSwitch(SensorConfiguration& config, int set) {
    if (set == 1) config.paramSet(1).extTriggerMode = config.paramSet(0).extTriggerMode;
}

CalcModeOutcome calcModeChange(const PanelValues& panel, const TeachTable& current) {
    return {
        showModePages(panel.calcMode),
        applyColumnLayout(panel.calcMode, panel.evalMode, panel.maxVectorNo, panel.structureGroup),
        cellsFromTable(current)};
}

// The hardware check comes on top of the mode and never lifts a dimming, so exposure mode 2 on
// hardware type 1 dims both sliders.
SliderDimming sliderDimming(std::uint16_t exposureMode, std::uint16_t hardwareType) {
    SliderDimming dimming;
    if (exposureMode == 1) dimming.powerSliderDimmed = true;
    if (exposureMode == 2) dimming.exposureSliderDimmed = true;
    if (hardwareType == 1) dimming.powerSliderDimmed = true;
    return dimming;
}

int splitCursorX(std::uint16_t spectraAreaSplit) {
    return units::spectrumLineFromTenthsInt(spectraAreaSplit);
}

// Bit 1 brackets FREQ and bit 2 brackets AMP, so 3 brackets both and 4 alone brackets neither.
ResultLabels resultLabels(std::uint16_t firFilterType) {
    return {(firFilterType & 1) != 0 ? "<FREQ>" : "FREQ",
            (firFilterType & 2) != 0 ? "<AMP>" : "AMP"};
}

SpectrumFunctionsView spectrumFunctionsShown(std::uint16_t firFilterType) {
    SpectrumFunctionsView view;
    // ResultLabels starts with empty texts, so the plain labels have to be set before the early
    // return.
    view.labels = resultLabels(0);
    // A value outside 1..7 counts as no function at all, even if one of its low bits is set: 9
    // shows all three buttons off and DROPnumPoints dimmed. Within the range the bits add up, so 5
    // switches on fir1 and fir3, brackets FREQ only and leaves DROPnumPoints undimmed.
    if (firFilterType < 1 || firFilterType > 7) return view;
    view.fir1 = (firFilterType & 1) != 0;
    view.fir2 = (firFilterType & 2) != 0;
    view.fir3 = (firFilterType & 4) != 0;
    view.labels = resultLabels(firFilterType);
    view.numPointsDimmed = false;
    return view;
}

std::optional<bool> numPointsDimmedAfterToggle(PanelControl button, bool switchedOn,
                                               std::uint16_t storedFirFilterType) {
    if (button != PanelControl::PICBTNfir1 && button != PanelControl::PICBTNfir2)
        return std::nullopt;
    if (switchedOn) return false;
    // Switching off dims DROPnumPoints only when the stored type is 0. With another stored type
    // the empty result leaves the control alone, which is different from returning false, which
    // would undim it.
    if (storedFirFilterType == 0) return true;
    return std::nullopt;
}

ModeSummary modeSummary(std::uint16_t evalMode, std::uint16_t structureGroup,
                        std::uint16_t videoMode, std::uint16_t calcMode) {
    return {evalModeText(evalMode), groupText(structureGroup), resolutionText(videoMode),
            calcModeText(calcMode)};
}

TeachDrawing teachDrawingFor(std::uint16_t calcMode) {
    return isThreeDMode(calcMode) ? TeachDrawing::ThreeD : TeachDrawing::TwoD;
}

CollectOutcome collectPanelIntoRecords(const PanelValues& panel, const TeachTableCells& cells,
                                       ParameterSet& set, TeachTable& table) {
    // The records have to be filled first, because the layout, drawing, summary and labels below
    // are all derived from `set` and not from the panel.
    collectPanelValues(panel, set);
    collectTableCells(cells, table);
    CollectOutcome out;
    out.layout = applyColumnLayout(set.calcMode, set.evalMode, set.maxVectorNo, set.structureGroup);
    out.drawing = teachDrawingFor(set.calcMode);
    out.summary = modeSummary(set.evalMode, set.structureGroup, set.videoMode, set.calcMode);
    out.labels = resultLabels(set.firFilterType);
    // Left empty for other types, so collecting can dim DROPnumPoints but never undims it.
    if (set.firFilterType == 0) out.numPointsDimmed = true;
    return out;
}

ParameterSetView parameterSetView(ParameterSet& set, const TeachTable& table,
                                  std::uint16_t hardwareType, std::uint16_t currentSet) {
    // Has to run before anything is read from `set`, so that the controls, legend, layout and
    // texts all rest on the same normalised values. The caller's record is changed by this, not a
    // copy.
    normaliseParameterSet(set);
    ParameterSetView view;
    view.values = panelValuesFromSet(set);
    // With a vector number of 7, rows 1..7 are undimmed, rows 8..21 are dimmed and the row maximum
    // becomes 6.
    setLegendRows(view.legend, 1, set.maxVectorNo, false);
    setLegendRows(view.legend, set.maxVectorNo + 1, kTeachRows, true);
    view.rowMaximum = rowMaximumFor(set.maxVectorNo);
    view.spectrumFunctions = spectrumFunctionsShown(set.firFilterType);
    view.splitCursorX = splitCursorX(set.spectraAreaSplit);
    view.sliders = sliderDimming(set.exposureMode, hardwareType);
    // Normalisation keeps the calculation mode within the table, so the group column the layout
    // decides is also the one the group switch would give.
    view.layout =
        applyColumnLayout(set.calcMode, set.evalMode, set.maxVectorNo, set.structureGroup);
    view.cells = cellsFromTable(table);
    // The same condition as in triggerModeChange, so showing a set and changing the mode agree on
    // when the set switch can be used.
    view.setSwitchEnabled = set.extTriggerMode == kTriggerSelectsSet;
    view.drawing = teachDrawingFor(set.calcMode);
    view.resultGroupEnabled = set.structureGroup == 1;
    view.summary = modeSummary(set.evalMode, set.structureGroup, set.videoMode, set.calcMode);
    view.setName = setNameText(currentSet);
    view.pages = showModePages(set.calcMode);
    view.sections = sectionsText(set.maxMinWindow);
    return view;
}

}  // namespace kavrel
