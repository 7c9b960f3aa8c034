/*
 * Exercises the rules that decide how the parameter panel reacts to a change. Most functions take
 * panel values or a record and return an outcome that says what to dim, cut or announce; an empty
 * optional in it means that the item stays as it is. A few also write to the records passed in:
 * triggerModeChange, prepareSetSwitch, parameterSetView and collectPanelIntoRecords. Rows count
 * from one in isDimmed, but from zero in legends, cells and the selected row.
 */
#include "core/config/parameter_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrel {
namespace {

// The hints exactly as users of the sensor know them.
const std::string kGroup21 = "MAX-VEC-NO = 21 in BINARY/GROUP mode\n\nfor PX-DU-KAVREL hardware !";
// Compared character by character, so spelling, tabs and trailing spaces are part of the expected
// value and must not be tidied.
const std::string kBinary7 =
    "MAX-VEC-NO = 7 in BINARY modes\nfor PX-DU-KAVREL hardware    \n              --->\t\t\t   \n"
    "Set STURCTURE GROUP = ON in PA1-TAB! ";
const std::string kBinary21 = "MAX-VEC-NO = 21 in BINARY modes\nfor ORVAN / BRINE hardware! ";
// The arrow wording comes from applyVectorLimits.
const std::string kDirect5Arrow =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
const std::string kDirect3Arrow =
    "MAX-VEC-NO = 3 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
// The "or" wording comes from outModeChange, which otherwise cuts to the same number.
const std::string kDirect3Or =
    "MAX-VEC-NO = 3 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  or    \nSet STURCTURE GROUP = ON in PA1-TAB! ";
const std::string kDirect5Or =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  or    \nSet STURCTURE GROUP = ON in PA1-TAB! ";

// Output mode 2 is binary, 0 and 1 are the direct modes. The group argument switches the structure
// group, and n is the vector number before any limit is applied.
PanelValues panel(std::uint16_t outMode, std::uint16_t group, std::uint16_t n,
                  std::uint16_t calcMode = 0) {
    PanelValues p;
    p.digOutMode = outMode;
    p.structureGroup = group;
    p.maxVectorNo = n;
    p.calcMode = calcMode;
    p.evalMode = 1;
    return p;
}

// The first number is the limit in the direct modes and the second the limit in binary mode with
// the group off: 3 and 7 here, 5 and 21 for kOrvan.
constexpr VectorLimits kPxDu{3, 7, 21, 3};
constexpr VectorLimits kOrvan{5, 21, 21, 2};

TEST(VectorLimits, GroupOffInBinaryModeCutsToTheBinaryLimit) {
    // 9 vectors exceed the binary limit of 7. Rows are selected from zero, so the last usable one
    // is 6.
    const StructureGroupOutcome out = structureGroupChange(panel(2, 0, 9), 2, kPxDu);
    EXPECT_FALSE(out.resultGroupEnabled);
    const VectorLimitOutcome& v = out.limits;
    EXPECT_EQ(v.maxVec, 7);
    EXPECT_EQ(std::string(v.message), kBinary7);
    EXPECT_EQ(v.rowMaximum, 6);
    // The cut also moves NUMrow to the last active row, whatever row was selected.
    EXPECT_EQ(v.row, 6);
    for (int row = 1; row <= kTeachRows; ++row) {
        EXPECT_EQ(v.layout.isDimmed(row, 1), row > 7) << row;
        // Legend rows up to the limit are opened; rows beyond it keep their state.
        EXPECT_EQ(v.legend[static_cast<std::size_t>(row - 1)],
                  row <= 7 ? std::optional<bool>(false) : std::nullopt)
            << row;
    }
}

TEST(VectorLimits, GroupOnAt21ShowsItsHintWithoutCutting) {
    // The output mode is direct, yet the active group lifts the limit from 5 to 21. Nothing is
    // cut, so the selected row 4 stays, but reaching 21 still brings the hint.
    const StructureGroupOutcome out = structureGroupChange(panel(0, 1, 21), 4, kOrvan);
    EXPECT_TRUE(out.resultGroupEnabled);
    EXPECT_EQ(out.limits.maxVec, 21);
    EXPECT_EQ(std::string(out.limits.message), kGroup21);
    EXPECT_FALSE(out.limits.row.has_value());
    // Column 9 is the group cell, index 8 in the cell array; with the group on and all 21 rows in
    // use none of it is dimmed.
    for (int row = 1; row <= kTeachRows; ++row) EXPECT_FALSE(out.limits.layout.isDimmed(row, 9));
}

TEST(VectorLimits, DirectModesNameTheirLimit) {
    // 8 vectors are cut to 5, which moves the selection to row index 4.
    const VectorLimitOutcome five =
        applyVectorLimits(panel(1, 0, 8), 0, kOrvan, VectorLimitCaller::StructureGroup);
    EXPECT_EQ(five.maxVec, 5);
    EXPECT_EQ(std::string(five.message), kDirect5Arrow);
    EXPECT_EQ(five.row, 4);
    // The other caller and the other direct mode lead to the same kind of hint, now with the limit
    // of 3.
    const VectorLimitOutcome three =
        applyVectorLimits(panel(0, 0, 8), 0, kPxDu, VectorLimitCaller::MaxVecChanged);
    EXPECT_EQ(three.maxVec, 3);
    EXPECT_EQ(std::string(three.message), kDirect3Arrow);
}

TEST(VectorLimits, WithinTheLimitNothingIsSaidAndOnlyTheRowsChange) {
    // 4 vectors fit under the direct limit of 5, so there is no cut, no hint and no move of the
    // selected row 1.
    const VectorLimitOutcome v =
        applyVectorLimits(panel(0, 0, 4), 1, kOrvan, VectorLimitCaller::StructureGroup);
    EXPECT_EQ(v.maxVec, 4);
    EXPECT_TRUE(v.message.empty());
    EXPECT_FALSE(v.row.has_value());
    EXPECT_EQ(v.rowMaximum, 3);
    // Without a cut the legend gets a value for every row: false up to the limit and true beyond
    // it. After a cut the rows beyond are left empty instead.
    for (int row = 1; row <= kTeachRows; ++row)
        EXPECT_EQ(v.legend[static_cast<std::size_t>(row - 1)], row > 4) << row;
}

TEST(VectorLimits, ShrinkingBelowTheSelectedRowMovesTheRow) {
    // 3 is well within the limit of 21, but the selected row 5 no longer exists, so the selection
    // drops to 3 - 1 = 2.
    const VectorLimitOutcome v =
        applyVectorLimits(panel(2, 0, 3), 5, kOrvan, VectorLimitCaller::MaxVecChanged);
    EXPECT_EQ(v.row, 2);
    EXPECT_EQ(v.rowMaximum, 2);
}

TEST(VectorLimits, VectorNumberChangeWordsTheBinaryHintAfterTheHardware) {
    // Keeps output mode 2, group off and row 0 fixed, so the text depends only on number, limits
    // and caller.
    const auto hint = [](std::uint16_t n, const VectorLimits& limits, VectorLimitCaller caller) {
        return std::string(applyVectorLimits(panel(2, 0, n), 0, limits, caller).message);
    };
    using enum VectorLimitCaller;
    // With a limit of 7 the hint appears once the number reaches it, here after a cut from 9; 6
    // stays below and gives none.
    EXPECT_EQ(hint(9, kPxDu, MaxVecChanged), kBinary7);
    EXPECT_EQ(hint(6, kPxDu, MaxVecChanged), "");
    // The limit is now 21, so 21 brings the hint and 7 does not.
    EXPECT_EQ(hint(21, kOrvan, MaxVecChanged), kBinary21);
    EXPECT_EQ(hint(7, kOrvan, MaxVecChanged), "");
    // Default limits give the same hint at 21 as kOrvan.
    EXPECT_EQ(hint(21, VectorLimits{}, MaxVecChanged), kBinary21);
    // The group switch keeps its own wording: the 7-hint whenever the number stands at 7.
    EXPECT_EQ(hint(7, kOrvan, StructureGroup), kBinary7);
    EXPECT_EQ(hint(21, kOrvan, StructureGroup), "");
}

TEST(OutMode, BinaryTakesTheStoredNumberBack) {
    // The stored 9 replaces the panel's 3 and is not cut to 7 in this call.
    const OutModeOutcome out = outModeChange(panel(2, 0, 3), 9, kPxDu);
    EXPECT_EQ(out.maxVec, 9);
    EXPECT_TRUE(out.message.empty());
    EXPECT_EQ(out.rowMaximum, 8);
    for (int row = 1; row <= kTeachRows; ++row) {
        // Only the rows beyond 9 get a legend value; the others are left as they are.
        EXPECT_EQ(out.legend[static_cast<std::size_t>(row - 1)],
                  row > 9 ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(out.layout.isDimmed(row, 1), row > 9);
    }
}

TEST(OutMode, DirectCutsWithTheShortHint) {
    // The panel's own 5 is cut to 3; the stored 9 plays no part in a direct mode.
    const OutModeOutcome three = outModeChange(panel(1, 0, 5), 9, kPxDu);
    EXPECT_EQ(three.maxVec, 3);
    EXPECT_EQ(std::string(three.message), kDirect3Or);
    EXPECT_EQ(three.rowMaximum, 2);
    for (int row = 1; row <= kTeachRows; ++row)
        EXPECT_EQ(three.legend[static_cast<std::size_t>(row - 1)], row > 3);
    // Output mode 0 behaves like 1: 8 is cut to 5, while 2 in the next check is under the limit
    // and gives no hint.
    EXPECT_EQ(std::string(outModeChange(panel(0, 0, 8), 9, kOrvan).message), kDirect5Or);
    EXPECT_TRUE(outModeChange(panel(0, 0, 2), 9, kOrvan).message.empty());
}

TEST(TriggerMode, LeavingMode3WhileSet1IsShownSwitchesToSet0) {
    SensorConfiguration config;
    config.paramSet(0).extTriggerMode = 3;
    config.paramSet(1).extTriggerMode = 3;
    // The arguments are the new mode, the set on screen and the records. The mode is written to
    // the set that is not on screen, here set 0, and the panel then turns to that set.
    const TriggerModeOutcome out = triggerModeChange(0, 1, config);
    EXPECT_FALSE(out.setSwitchEnabled);
    EXPECT_EQ(out.setSwitchValue, 0);
    EXPECT_EQ(out.currentSet, 0);
    EXPECT_TRUE(out.showSet0);
    EXPECT_EQ(config.paramSet(0).extTriggerMode, 0);
    EXPECT_EQ(config.paramSet(1).extTriggerMode, 3);
}

TEST(TriggerMode, LeavingMode3WhileSet0IsShownUpdatesSet1Only) {
    SensorConfiguration config;
    config.paramSet(0).extTriggerMode = 3;
    // Set 0 is on screen, so the new mode goes to set 1 and no change of set is needed.
    const TriggerModeOutcome out = triggerModeChange(2, 0, config);
    EXPECT_FALSE(out.showSet0);
    EXPECT_EQ(out.currentSet, 0);
    EXPECT_EQ(config.paramSet(0).extTriggerMode, 3);
    EXPECT_EQ(config.paramSet(1).extTriggerMode, 2);
}

TEST(TriggerMode, Mode3OnlyEnablesTheSetSwitch) {
    SensorConfiguration config;
    // A full copy proves that choosing mode 3 writes to neither record.
    const SensorConfiguration before = config;
    const TriggerModeOutcome out = triggerModeChange(3, 1, config);
    EXPECT_TRUE(out.setSwitchEnabled);
    EXPECT_FALSE(out.setSwitchValue.has_value());
    EXPECT_EQ(out.currentSet, 1);
    EXPECT_FALSE(out.showSet0);
    EXPECT_EQ(config, before);
}

TEST(TriggerMode, SelectingSet1TakesSet0sMode) {
    SensorConfiguration config;
    config.paramSet(0).extTriggerMode = 3;
    // Selecting set 0 copies nothing, so set 1 still has its default of 0; only selecting set 1
    // copies the mode across.
    prepareSetSwitch(config, 0);
    EXPECT_EQ(config.paramSet(1).extTriggerMode, 0);
    prepareSetSwitch(config, 1);
    EXPECT_EQ(config.paramSet(1).extTriggerMode, 3);
}

TEST(CalcMode, ChangeReloadsTheCellsFromTheRecord) {
    TeachTable table;
    // The values are put in the table and not in the panel, so finding them in the cells proves
    // where the cells were loaded from.
    table.rows[2].vlen = 777;
    table.rows[2].exposureTolerance = 125;
    const CalcModeOutcome out = calcModeChange(panel(2, 0, 5, 16), table);
    EXPECT_EQ(out.cells[2][3], 777);
    // Exposure columns show hundredths of the stored number: 125 / 100 = 1.25.
    EXPECT_DOUBLE_EQ(out.cells[2][7], 1.25);
    EXPECT_FALSE(out.pages.spectrumPagesVisible);
    // Column 4 is the vlen cell, which mode 16 uses. With 5 vectors row 5 is the last open one and
    // row 6 is dimmed.
    EXPECT_EQ(out.layout.isDimmed(5, 4), false);
    EXPECT_EQ(out.layout.isDimmed(6, 4), true);
}

TEST(PanelRules, SliderDimmingByPowerModeAndHardware) {
    struct Case {
        std::uint16_t mode, hardware;
        bool exposureDimmed, powerDimmed;
    };
    // Mode 1 dims the power slider and mode 2 the exposure slider, while a mode such as 7 dims
    // neither. Hardware 1 dims the power slider whatever the mode, so mode 2 on it dims both.
    for (const Case& c :
         {Case{0, 0, false, false}, Case{1, 0, false, true}, Case{2, 0, true, false},
          Case{7, 0, false, false}, Case{2, 1, true, true}, Case{0, 1, false, true}}) {
        const SliderDimming d = sliderDimming(c.mode, c.hardware);
        EXPECT_EQ(d.exposureSliderDimmed, c.exposureDimmed) << c.mode << "/" << c.hardware;
        EXPECT_EQ(d.powerSliderDimmed, c.powerDimmed) << c.mode << "/" << c.hardware;
    }
}

TEST(PanelRules, SpectrumFunctionsAsShown) {
    // The number is a bit field: 1, 2 and 4 stand for fir1, fir2 and fir3, so 4 turns on fir3
    // alone.
    const SpectrumFunctionsView sumOnly = spectrumFunctionsShown(4);
    EXPECT_FALSE(sumOnly.fir1);
    EXPECT_FALSE(sumOnly.fir2);
    EXPECT_TRUE(sumOnly.fir3);
    EXPECT_EQ(sumOnly.labels.freq, "FREQ");
    EXPECT_EQ(sumOnly.labels.amp, "AMP");
    EXPECT_FALSE(sumOnly.numPointsDimmed);

    // 3 = 1 + 2 turns on fir1 and fir2, and each of them puts brackets round its own label. fir3
    // leaves both labels plain.
    const SpectrumFunctionsView both = spectrumFunctionsShown(3);
    EXPECT_EQ(both.labels.freq, "<FREQ>");
    EXPECT_EQ(both.labels.amp, "<AMP>");

    // Values above 7 are rejected as a whole and not masked: 9 has the lowest bit set, yet fir1
    // stays off.
    for (const std::uint16_t bad : std::initializer_list<std::uint16_t>{0, 8, 9}) {
        const SpectrumFunctionsView v = spectrumFunctionsShown(bad);
        EXPECT_FALSE(v.fir1 || v.fir2 || v.fir3) << bad;
        EXPECT_EQ(v.labels.freq, "FREQ");
        EXPECT_TRUE(v.numPointsDimmed) << bad;
    }
}

TEST(PanelRules, NPointsFollowTheButtonsAndTheStoredFunctions) {
    using enum PanelControl;
    // The arguments are the button, its new state and the stored functions. Switching fir1 or fir2
    // on opens the field; switching one off dims it only when no function is stored. An empty
    // result leaves the field alone, as it is for fir3 in either state.
    EXPECT_EQ(numPointsDimmedAfterToggle(PICBTNfir1, true, 0), false);
    EXPECT_EQ(numPointsDimmedAfterToggle(PICBTNfir2, false, 0), true);
    EXPECT_EQ(numPointsDimmedAfterToggle(PICBTNfir1, false, 2), std::nullopt);
    EXPECT_EQ(numPointsDimmedAfterToggle(PICBTNfir3, true, 0), std::nullopt);
    EXPECT_EQ(numPointsDimmedAfterToggle(PICBTNfir3, false, 0), std::nullopt);
}

TEST(PanelRules, SplitCursorUsesWholeSpectrumLines) {
    // Ten units make one spectrum line and the rest is dropped: 1269 gives 126 and 9 gives 0.
    EXPECT_EQ(splitCursorX(1269), 126);
    EXPECT_EQ(splitCursorX(9), 0);
}

TEST(ShowParameterSet, NormalisesTheRecordAndDecidesThePanel) {
    ParameterSet set;  // start-up defaults: maxVectorNo 0, holdTime 0
    // Each value drives one of the checks below; 9 is no valid filter combination, and 1269 is no
    // multiple of ten.
    set.exposureMode = 2;
    set.calcMode = 13;
    set.extTriggerMode = 3;
    set.firFilterType = 9;
    set.spectraAreaSplit = 1269;
    set.structureGroup = 1;
    TeachTable table;
    table.rows[0].exposureTime = 1234;

    // The call corrects the record itself before building the view, so set is checked as well as
    // the result.
    const ParameterSetView view = parameterSetView(set, table, 1, 1);
    EXPECT_EQ(set.maxVectorNo, 1);
    EXPECT_EQ(set.holdTime, 100);
    // The split is rounded down to a whole spectrum line, 126 * 10 = 1260, which matches the
    // cursor position of 126.
    EXPECT_EQ(set.spectraAreaSplit, 1260);
    EXPECT_EQ(view.values.maxVectorNo, 1);
    EXPECT_EQ(view.rowMaximum, 0);
    EXPECT_EQ(view.legend[0], false);
    for (std::size_t r = 1; r < kTeachRows; ++r) EXPECT_EQ(view.legend[r], true) << r;
    // Exposure mode 2 dims the exposure slider, and hardware 1 dims the power slider.
    EXPECT_TRUE(view.sliders.exposureSliderDimmed);
    EXPECT_TRUE(view.sliders.powerSliderDimmed);
    EXPECT_TRUE(view.spectrumFunctions.numPointsDimmed);
    EXPECT_EQ(view.splitCursorX, 126);
    EXPECT_TRUE(view.setSwitchEnabled);
    EXPECT_EQ(view.drawing, TeachDrawing::ThreeD);
    EXPECT_TRUE(view.resultGroupEnabled);
    // The group column is open because the group is on, but only in row 1, since the vector number
    // was raised from 0 to just 1.
    EXPECT_FALSE(view.layout.isDimmed(1, 9));
    EXPECT_TRUE(view.layout.isDimmed(2, 9));
    // 1234 / 100 = 12.34, the same scaling as for the tolerance column.
    EXPECT_DOUBLE_EQ(view.cells[0][5], 12.34);
    EXPECT_EQ(view.summary.calc, "CALC = VLEN/AMPL/EXPT (3D)");
    EXPECT_EQ(view.summary.group, "GROUP:=ON");
    EXPECT_EQ(view.setName, "PARA-SET1");
    EXPECT_EQ(view.sections, "64 sections");
    EXPECT_EQ(view.pages.page3D->vlenAmplPlace, Placeholder::Third);
}

TEST(CollectPanel, ControlsAndCellsReachTheRecords) {
    ParameterSet set;
    // Neither field can be set from the panel, so unusual values here show whether collecting
    // overwrites them.
    set.reservedFlag = 0;
    set.spare = 0xBEEF;
    PanelValues values = panelValuesFromSet(set);
    values.exposureMs = 0.0015;
    values.fir1 = true;
    values.fir3 = true;
    values.calcMode = 12;
    values.maxVectorNo = 2;
    TeachTable table;
    TeachTableCells cells = cellsFromTable(table);
    // Row index 20 is far beyond the 2 vectors in use, which shows that all rows are read back and
    // not just the open ones.
    cells[20][5] = 1.257;
    cells[20][8] = 70000;  // a dimmed cell is read like any other

    const CollectOutcome out = collectPanelIntoRecords(values, cells, set, table);
    // 0.0015 * 1000 = 1.5, and the fraction is cut off.
    EXPECT_EQ(set.exposureTime, 1);
    // fir1 and fir3 combine to 1 + 4 = 5.
    EXPECT_EQ(set.firFilterType, 5);
    EXPECT_EQ(set.reservedFlag, 0);
    EXPECT_EQ(set.spare, 0xBEEF);
    // 1.257 * 100 = 125.7, which is cut to 125 and not rounded to 126.
    EXPECT_EQ(table.rows[20].exposureTime, 125);
    EXPECT_EQ(table.rows[20].group, 70000 & 0xFFFF);
    EXPECT_EQ(out.drawing, TeachDrawing::ThreeD);
    EXPECT_EQ(out.labels.freq, "<FREQ>");
    EXPECT_EQ(out.labels.amp, "AMP");
    // With a function chosen the collect step makes no decision about the number of points; only
    // the case with none, checked at the end, dims the field.
    EXPECT_FALSE(out.numPointsDimmed.has_value());
    EXPECT_TRUE(out.layout.isDimmed(3, 1));
    EXPECT_FALSE(out.layout.isDimmed(2, 1));

    values.fir1 = values.fir3 = false;
    EXPECT_EQ(collectPanelIntoRecords(values, cells, set, table).numPointsDimmed, true);
}

}  // namespace
}  // namespace kavrel
