/*
 * Checks how findUnsentEdits counts the controls and table cells that differ from the stored
 * record. The tests derive matching panel values and cells from a record with panelValuesFromSet
 * and cellsFromTable, change some of them, and look at the counts and marks. Values are compared
 * as the record would keep them, so a cell counts only if it would store another number. Cell
 * arrays are indexed from 0, edits.cell from 1.
 */
#include "core/config/unsent_edits.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

ParameterSet shownSet() {
    ParameterSet p;
    p.power = 640;
    // Thousandths of a millisecond: 12345 shows as 12.345. The table's exposure fields count
    // hundredths instead.
    p.exposureTime = 12345;
    p.calcMode = 7;
    p.corrThreshold = 55;
    p.maxVectorNo = 9;
    p.spectraEvalBeg = 100;
    p.spectraEvalEnd = 1200;
    p.spectraAreaSplit = 600;
    p.firFilterType = 5;
    p.firFilterNpoint = 4;
    p.holdTime = 150;
    p.maxMinWindow = 32;
    return p;
}

TeachTable shownTable() {
    TeachTable t;
    // Each row gets its own values, so mixed-up rows would show. The precision test relies on
    // them: row index 1 has frequency 101, row index 2 has exposure tolerance 57.
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        t.rows[r].frequency = static_cast<std::uint16_t>(100 + r);
        t.rows[r].exposureTime = static_cast<std::uint16_t>(1234 + r);
        t.rows[r].exposureTolerance = static_cast<std::uint16_t>(55 + r);
    }
    return t;
}

TEST(UnsentEdits, NoneWhileThePanelShowsTheRecord) {
    const ParameterSet p = shownSet();
    const TeachTable t = shownTable();
    const UnsentEdits edits = findUnsentEdits(p, t, panelValuesFromSet(p), cellsFromTable(t));
    EXPECT_EQ(edits.count(), 0);
}

TEST(UnsentEdits, RecordValuesTheControlsCannotShowAreComparedAsShown) {
    ParameterSet p = shownSet();
    // A filter type above 7 shows all three function buttons off; a spectrum start far beyond
    // the spectrum's end is shown as it is.
    p.spectraEvalBeg = 2000;
    p.firFilterType = 9;
    // Taken after the odd values are in the record, so both sides pass through the same conversion
    // and agree, although no button setting expresses type 9.
    PanelValues panel = panelValuesFromSet(p);
    EXPECT_EQ(panel.spectraEvalBeg, 2000);
    EXPECT_EQ(findUnsentEdits(p, shownTable(), panel, cellsFromTable(shownTable())).count(), 0);
    panel.spectraEvalBeg = 1999;
    panel.fir3 = true;
    const UnsentEdits edits = findUnsentEdits(p, shownTable(), panel, cellsFromTable(shownTable()));
    EXPECT_EQ(edits.count(), 2);
    EXPECT_TRUE(edits.control(PanelControl::NUMfreqbeg));
    EXPECT_TRUE(edits.control(PanelControl::PICBTNfir3));
}

TEST(UnsentEdits, AChangeOfAnyControlMarksThatControlAlone) {
    const ParameterSet p = shownSet();
    const PanelValues record = panelValuesFromSet(p);
    for (const ControlSpec& spec : panelControls()) {
        // Each control starts afresh from the record, so a second mark would mean that setting one
        // control disturbed another.
        PanelValues panel = record;
        const double now = panelValue(record, spec.id);
        // One step up, or down where the control already stands at its top.
        const double top = spec.kind == ControlKind::Ring ? 65535.0 : spec.maximum;
        setPanelValue(panel, spec.id, now + spec.step <= top ? now + spec.step : now - spec.step);
        const UnsentEdits edits =
            findUnsentEdits(p, shownTable(), panel, cellsFromTable(shownTable()));
        EXPECT_EQ(edits.count(), 1) << spec.name;
        EXPECT_TRUE(edits.control(spec.id)) << spec.name;
        EXPECT_EQ(edits.cellCount(), 0) << spec.name;
    }
}

TEST(UnsentEdits, OnlyAValueThatShowsDifferentlyCounts) {
    const ParameterSet p = shownSet();
    PanelValues panel = panelValuesFromSet(p);
    // 12.345 ms as the slider's steps add up.
    panel.exposureMs = 12345 * 0.001;
    TeachTableCells cells = cellsFromTable(shownTable());
    cells[0][5] = 12.349;  // shows and keeps 12.34, the record's 1234 hundredths
    cells[1][0] = 101.9;   // an integer column keeps 101
    cells[2][7] = 0.5799;  // 0.57 ms, the record's 57 hundredths
    EXPECT_EQ(findUnsentEdits(p, shownTable(), panel, cells).count(), 0);

    // Now the kept numbers change: 12.346 against 12.345 on the slider, 1235 hundredths against
    // 1234, and 102 against 101.
    panel.exposureMs = 12.346;
    cells[0][5] = 12.35;
    cells[1][0] = 102;
    // The table's last row and ninth column, which must be reported as cell (21, 9).
    cells[20][8] = 3;
    const UnsentEdits edits = findUnsentEdits(p, shownTable(), panel, cells);
    EXPECT_EQ(edits.controlCount(), 1);
    EXPECT_TRUE(edits.control(PanelControl::SLIDEexposureTime));
    EXPECT_EQ(edits.cellCount(), 3);
    EXPECT_TRUE(edits.cell(1, 6));
    EXPECT_TRUE(edits.cell(2, 1));
    EXPECT_TRUE(edits.cell(21, 9));
    EXPECT_FALSE(edits.cell(3, 8));
    EXPECT_EQ(edits.count(), 4);
}

TEST(UnsentEdits, DroppedEditsAreNamedOnlyWhenThereWereAny) {
    EXPECT_EQ(droppedEditsText(0), "");
    EXPECT_EQ(droppedEditsText(1), "1 unsent edit dropped");
    EXPECT_EQ(droppedEditsText(3), "3 unsent edits dropped");
}

}  // namespace
}  // namespace kavrel
