#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/config/column_layout.h"
#include "core/config/mode_pages.h"
#include "core/config/panel_controls.h"
#include "core/config/parameter_set.h"
#include "core/config/teach_table_rules.h"

namespace kavrel {

// The external trigger mode under which the sensor's input picks the set, and the only one that
// lets the set switch choose SET1.
inline constexpr std::uint16_t kTriggerSelectsSet = 3;

// Title of every message popup of the parameter panel.
inline constexpr std::string_view kInfoTitle = "INFO!";

// What identification found out about the sensor that bounds the vector number.
struct VectorLimits {
    std::uint16_t direct = 5;   // maxVecDirect
    std::uint16_t binary = 21;  // maxVecBinary
    std::uint16_t group = 21;   // maxVecGroup
    std::uint16_t hardwareType = 0;
};

// Who runs the vector-number rule: the structure group's commit, or a change of NUMmaxvec, which
// words its binary-mode hint after the sensor's hardware type.
enum class VectorLimitCaller { StructureGroup, MaxVecChanged };

// The vector-number rule's result. Show `message` (title kInfoTitle) first when it is not empty;
// then NUMmaxvec, the table (layout for columns 1..9, legend for column 10), the maximum of NUMrow
// and, when `row` is set, NUMrow with the bold marker moved to row + 1. currentRow stays.
struct VectorLimitOutcome {
    std::uint16_t maxVec = 0;
    std::string_view message;
    ColumnLayout layout;
    LegendColumn legend{};
    int rowMaximum = 0;
    std::optional<int> row;
};
// `panel` holds the controls' values (out mode, group, calculation and evaluation mode, NUMmaxvec)
// and `numRow` is NUMrow.
VectorLimitOutcome applyVectorLimits(const PanelValues& panel, int numRow,
                                     const VectorLimits& limits, VectorLimitCaller caller);

// DROPoutmode changed (panel.digOutMode is the new mode). NUMrow itself is not moved.
struct OutModeOutcome {
    std::uint16_t maxVec = 0;
    std::string_view message;
    ColumnLayout layout;
    LegendColumn legend{};
    int rowMaximum = 0;
};
OutModeOutcome outModeChange(const PanelValues& panel, std::uint16_t storedMaxVectorNo,
                             const VectorLimits& limits);

// DROPstructgroup committed (panel.structureGroup is the new group): NUMresultGroup follows the
// group, then the vector-number rule runs.
struct StructureGroupOutcome {
    bool resultGroupEnabled = false;
    VectorLimitOutcome limits;
};
StructureGroupOutcome structureGroupChange(const PanelValues& panel, int numRow,
                                           const VectorLimits& limits);

// DROP_TrigMode changed to `newMode`. Only mode 3 lets the set switch choose SET1. The records
// are updated here; the window applies the rest: the set switch's dimming and value, currentSet,
// and, when `showSet0`, the panel changes to SET0 exactly as the set switch does (unsent edits of
// SET1 are dropped).
struct TriggerModeOutcome {
    bool setSwitchEnabled = false;
    std::optional<std::uint16_t> setSwitchValue;
    std::uint16_t currentSet = 0;
    bool showSet0 = false;
};
TriggerModeOutcome triggerModeChange(std::uint16_t newMode, std::uint16_t currentSet,
                                     SensorConfiguration& config);

// The set switch selects `set`: selecting SET1 first gives it SET0's trigger mode, so both sets
// carry the same one.
void prepareSetSwitch(SensorConfiguration& config, int set);

// DROPcalcmode changed (panel.calcMode is the new mode): the pages and the table layout of the
// new mode, and the table cells reloaded from the record, dropping uncollected cell edits.
struct CalcModeOutcome {
    ModePages pages;
    ColumnLayout layout;
    TeachTableCells cells{};
};
CalcModeOutcome calcModeChange(const PanelValues& panel, const TeachTable& current);

// Exposure and power sliders by power mode; hardware type 1 has no adjustable LED power.
struct SliderDimming {
    bool exposureSliderDimmed = false;
    bool powerSliderDimmed = false;
};
SliderDimming sliderDimming(std::uint16_t exposureMode, std::uint16_t hardwareType);

// x of the split-frequency cursor in the three spectrum graphs (y is kSplitCursorY).
inline constexpr double kSplitCursorY = 1.0;
int splitCursorX(std::uint16_t spectraAreaSplit);

// Labels of the FREQ and AMP result indicators: bracketed while their N-point average is on.
struct ResultLabels {
    std::string_view freq;
    std::string_view amp;
};
ResultLabels resultLabels(std::uint16_t firFilterType);

// The spectrum function buttons, labels and DROPnumPoints as a shown set puts them.
struct SpectrumFunctionsView {
    bool fir1 = false;
    bool fir2 = false;
    bool fir3 = false;
    ResultLabels labels;
    bool numPointsDimmed = true;
};
SpectrumFunctionsView spectrumFunctionsShown(std::uint16_t firFilterType);

// DROPnumPoints after a spectrum function button was switched: empty leaves it as it is. Switching
// a button off looks at the stored firFilterType, not at the other buttons.
std::optional<bool> numPointsDimmedAfterToggle(PanelControl button, bool switchedOn,
                                               std::uint16_t storedFirFilterType);

// The mode-summary texts written on each of the five display pages.
struct ModeSummary {
    std::string_view eval;
    std::string_view group;
    std::string_view resolution;
    std::string_view calc;
};
ModeSummary modeSummary(std::uint16_t evalMode, std::uint16_t structureGroup,
                        std::uint16_t videoMode, std::uint16_t calcMode);

// Which teach-vector drawing fits a calculation mode.
enum class TeachDrawing { TwoD, ThreeD };
TeachDrawing teachDrawingFor(std::uint16_t calcMode);

// collectPanel: the panel's values and cells go into the records; the window then applies the
// layout, runs the drawing for the collected mode and table, writes the summaries and labels and
// dims DROPnumPoints when `numPointsDimmed` says so.
struct CollectOutcome {
    ColumnLayout layout;
    TeachDrawing drawing = TeachDrawing::TwoD;
    ModeSummary summary;
    ResultLabels labels;
    std::optional<bool> numPointsDimmed;
};
CollectOutcome collectPanelIntoRecords(const PanelValues& panel, const TeachTableCells& cells,
                                       ParameterSet& set, TeachTable& table);

// showParameterSet: normalises `set` in place and decides everything the panel shows for it.
// The fields are in the order the window applies them: controls, table rows (cells of columns 1..9
// get a white background, `legend` decides every row of column 10) and the NUMrow maximum,
// spectrum functions, split cursor, sliders, layout, cells, set switch and drawing, summaries and
// set name, and last the mode pages and the sections text.
struct ParameterSetView {
    PanelValues values;
    LegendColumn legend{};
    int rowMaximum = 0;
    SpectrumFunctionsView spectrumFunctions;
    int splitCursorX = 0;
    SliderDimming sliders;
    ColumnLayout layout;
    TeachTableCells cells{};
    bool setSwitchEnabled = false;
    TeachDrawing drawing = TeachDrawing::TwoD;
    bool resultGroupEnabled = false;
    ModeSummary summary;
    std::string_view setName;
    ModePages pages;
    std::string_view sections;
};
ParameterSetView parameterSetView(ParameterSet& set, const TeachTable& table,
                                  std::uint16_t hardwareType, std::uint16_t currentSet);

}  // namespace kavrel
