#include "core/config/edit_snapshot.h"

#include <gtest/gtest.h>

#include "core/config/sensor_image.h"
#include "sensor_defaults.h"

namespace kavrel {
namespace {

using testing::defaults;

// The default set as the panel shows it.
PanelPicture shownDefaults() {
    ParameterSet p = defaults().paramSet(0);
    normaliseParameterSet(p);
    return {panelValuesFromSet(p), cellsFromTable(defaults().teachTable(0))};
}

UnsentEdits none() {
    return {};
}

UnsentEdits only(PanelControl id) {
    UnsentEdits e;
    e.controls.at(static_cast<std::size_t>(id)) = true;
    return e;
}

UnsentEdits onlyCell(int row, int column) {
    UnsentEdits e;
    e.cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1)) = true;
    return e;
}

TEST(EditSnapshot, OnlyTheUnsentEditsThatTheReplaceChangedCountAsReplaced) {
    PanelPicture before = shownDefaults();
    before.panel.power = 700;         // edited, and the replace brings another value
    before.panel.corrThreshold = 20;  // edited, and the replace brings this very value
    before.cells[1][6] = 9;           // TOL row 2 edited
    before.cells[4][1] = 77;          // AMPL row 5: not an edit (the record holds 77)
    UnsentEdits unsent = only(PanelControl::SLIDEPower);
    unsent.controls.at(static_cast<std::size_t>(PanelControl::NUMcorrthd)) = true;
    unsent.cells[1][6] = true;
    const EditSnapshot snapshot{0, before, unsent};

    PanelPicture after = shownDefaults();
    after.panel.corrThreshold = 20;
    after.cells[4][1] = 12;
    const UnsentEdits replaced = replacedEdits(snapshot, after);
    EXPECT_EQ(replaced.count(), 2);
    EXPECT_TRUE(replaced.control(PanelControl::SLIDEPower));
    EXPECT_TRUE(replaced.cell(2, 7));
    EXPECT_FALSE(replaced.cell(5, 2));
    EXPECT_EQ(editNames(replaced, 6), "LED POWER, TOL row 2");
    EXPECT_EQ(replacedEditsText("GET", replaced, 0),
              "GET replaced 2 unsent edits of SET0: LED POWER, TOL row 2 - UNDO puts them back");
    // Every field the replace changed, edit or not.
    EXPECT_EQ(changedFields(before, after).count(), 3);
}

TEST(EditSnapshot, PuttingBackKeepsWhatTheUserChangedSince) {
    PanelPicture before = shownDefaults();
    before.panel.power = 700;
    before.cells[1][6] = 9;
    before.cells[2][6] = 8;
    UnsentEdits which = only(PanelControl::SLIDEPower);
    which.cells[1][6] = true;
    which.cells[2][6] = true;
    const EditSnapshot snapshot{0, before, which};
    const PanelPicture after = shownDefaults();

    PanelPicture now = after;
    now.cells[2][6] = 55;  // typed after the replace: the user's latest word
    now.panel.average = 16;
    const PanelPicture back = putBack(snapshot, which, after, now);
    EXPECT_EQ(back.panel.power, 700);
    EXPECT_EQ(back.cells[1][6], 9);
    EXPECT_EQ(back.cells[2][6], 55);
    EXPECT_EQ(back.panel.average, 16);
    // Fields outside `which` stay as they are now.
    EXPECT_EQ(putBack(snapshot, none(), after, now).panel.power, after.panel.power);
}

TEST(EditSnapshot, TheCloseQuestionNamesTheEditsSetAndPageByPage) {
    UnsentEdits shown = only(PanelControl::NUMcorrthd);
    shown.cells[1][6] = true;
    shown.cells[4][1] = true;
    const UnsentEdits other = only(PanelControl::SLIDEPower);
    EXPECT_EQ(closeQuestionText(shown, 0, other, 1),
              "4 unsent edits would be lost when the window closes:\n"
              "SET0 PA1: THRESHOLD [%]\n"
              "SET0 TEACH-TABLE: TOL row 2, AMPL row 5\n"
              "SET1 PA2: LED POWER\n"
              "\nClose anyway?");
    EXPECT_EQ(closeQuestionText(onlyCell(21, 9), 1, none(), 0),
              "1 unsent edit would be lost when the window closes:\n"
              "SET1 TEACH-TABLE: GROUP row 21\n"
              "\nClose anyway?");
    UnsentEdits many;
    for (auto& row : many.cells) row[6] = true;
    EXPECT_EQ(editsByPage(many, 0, 3),
              "SET0 TEACH-TABLE: TOL row 1, TOL row 2, TOL row 3 and 18 more");
}

TEST(EditSnapshot, EveryControlHasAName) {
    for (const ControlSpec& spec : panelControls()) {
        EXPECT_FALSE(controlLabel(spec.id).empty()) << spec.name;
        EXPECT_FALSE(pageTitle(spec.page).empty()) << spec.name;
    }
    EXPECT_EQ(controlLabel(PanelControl::DROPBaudRate), "BAUDRATE");
    EXPECT_EQ(cellLabel(3, 8), "EXPT TOL row 3");
}

TEST(SensorImage, APanelValueApartFromTheSensorIsUnsentButNormalisationIsNot) {
    const SensorConfiguration sensor = defaults();  // hold time 0, vector number 0, as shipped
    SensorImage image;
    SensorConfiguration records = sensor;
    normaliseParameterSet(records.paramSet(0));
    const PanelPicture shown = {panelValuesFromSet(records.paramSet(0)),
                                cellsFromTable(records.teachTable(0))};
    // Unknown sensor: only the record counts.
    EXPECT_EQ(findUnsentEdits(records.paramSet(0), records.teachTable(0), image, 0, shown.panel,
                              shown.cells)
                  .count(),
              0);
    image.params[0] = sensor.paramSet(0);
    image.tables[0] = sensor.teachTable(0);
    // The shown set is normalised (hold time 100), the sensor's is not: no edit.
    EXPECT_EQ(findUnsentEdits(records.paramSet(0), records.teachTable(0), image, 0, shown.panel,
                              shown.cells)
                  .count(),
              0);

    // A file brought power 300 and TOL 9 in row 4: the panel shows the record, the sensor has
    // other values.
    records.paramSet(0).power = 300;
    records.teachTable(0).rows[3].tolerance = 9;
    const PanelPicture fromFile = {panelValuesFromSet(records.paramSet(0)),
                                   cellsFromTable(records.teachTable(0))};
    const UnsentEdits edits = findUnsentEdits(records.paramSet(0), records.teachTable(0), image, 0,
                                              fromFile.panel, fromFile.cells);
    EXPECT_EQ(edits.count(), 2);
    EXPECT_TRUE(edits.control(PanelControl::SLIDEPower));
    EXPECT_TRUE(edits.cell(4, 7));
    EXPECT_EQ(unsentInRecords(records.paramSet(0), records.teachTable(0), image, 0).count(), 2);
    // The other set's image is not this one's.
    EXPECT_EQ(unsentInRecords(records.paramSet(0), records.teachTable(0), image, 1).count(), 0);

    image.rememberRow(0, 3, records.teachTable(0).rows[3]);
    EXPECT_EQ(unsentInRecords(records.paramSet(0), records.teachTable(0), image, 0).count(), 1);
    // A row of a table never known is not remembered.
    image.rememberRow(1, 3, records.teachTable(0).rows[3]);
    EXPECT_FALSE(image.tables[1].has_value());
}

}  // namespace
}  // namespace kavrel
