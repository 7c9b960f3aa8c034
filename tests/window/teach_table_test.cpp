/*
 * Exercises the teach table page through its widgets: cell editing, the two selection actions, row
 * marking, teaching, clearing and row label clicks. TeachTableTest runs without a sensor, and
 * TeachWithSensorTest adds a simulator reached over TCP. A value can live in three places, namely
 * the editor's cells, the record in s_.state.config and the sensor, and the tests pin down which
 * of them an action changes. Rows and columns count from 1 in the fixture's helpers and in cell(),
 * setCell(), isDimmed() and markedRow(), but from 0 in the Qt table, NUMrow, cells() and the
 * record's rows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/spectrum_plot.h"
#include "link/link.h"
#include "qcustomplot.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Base fixture with a started window on the teach page and no sensor. Tests set up the record in
// s_.state directly and then have the panel show it, which is what makes cells editable.
class TeachTableTest : public ::testing::Test {
  protected:
    // The configuration has to be there before start(). The teach page is brought to the front
    // because openEditor() accepts only visible editors.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        w().showMainPage(MainPage::TeachTable);
    }
    MainWindow& w() { return s_.window(); }
    TeachTableEditor& editor() { return w().teachTable(); }
    QTableWidget* table() { return control<QTableWidget>(w(), "TABLEteach"); }

    // Shows SET0 with FREQ/AMPL + EXPT: columns 1, 2, 6, 7 and 8 of rows 1..n are editable.
    void showSet(int n) {
        // Writes straight into the record, then shows it: without showParameterSet the table would
        // keep the dimming of the set shown before. Only the first n rows become editable.
        ParameterSet& p = s_.state.config.paramSet(0);
        p.calcMode = 5;
        p.digOutMode = 2;
        p.maxVectorNo = static_cast<std::uint16_t>(n);
        w().panel().showParameterSet(0);
    }
    // Opens the editor of a cell (row and column from 1), as a double click does.
    QLineEdit* edit(int row, int column) {
        // Qt counts items from 0, hence the - 1 on both. For a dimmed cell no editor opens and the
        // result is null, which the tests use as a check.
        QTableWidgetItem* item = table()->item(row - 1, column - 1);
        table()->setCurrentItem(item);
        table()->editItem(item);
        return openEditor();
    }
    QLineEdit* openEditor() {
        // Pending events run first so that an editor just opened or closed has settled. A closed
        // editor can remain a hidden child of the viewport until Qt deletes it, which is why
        // visibility decides and not mere existence.
        QCoreApplication::processEvents();
        for (QLineEdit* e : table()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) return e;
        return nullptr;
    }
    void press(QWidget* target, int key) {
        // The event goes straight to the widget, so the test does not depend on the window having
        // keyboard focus. Processing events afterwards lets work that the key has queued, such as
        // committing and closing the editor, finish before the caller checks.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
    }
    void select(int top, int left, int bottom, int right) {
        // setRangeSelected adds to what is selected, so the old selection has to go first. All
        // four bounds are inclusive and count from 1.
        table()->clearSelection();
        table()->setRangeSelected(
            QTableWidgetSelectionRange(top - 1, left - 1, bottom - 1, right - 1), true);
    }
    // Tests compare this count before and after an action to tell whether the sensor was asked or
    // only local data was used.
    std::uint64_t exchanges() { return w().link().statistics().exchanges; }

    WindowSession s_;
};

TEST_F(TeachTableTest, StartsWithRow1MarkedLegendColoursAndEveryDataCellDimmed) {
    EXPECT_EQ(table()->rowCount(), 21);
    EXPECT_EQ(table()->columnCount(), 10);
    EXPECT_EQ(editor().markedRow(), 1);
    // Row 1 is the marked row, and the mark is shown by bold text across all ten columns.
    for (int c = 0; c < 10; ++c) EXPECT_TRUE(table()->item(0, c)->font().bold());
    for (int r = 1; r <= kTeachRows; ++r) {
        // Index 9 is the legend column: it carries the row's colour and cannot be edited.
        EXPECT_EQ(table()->item(r - 1, 9)->background().color(), QColor::fromRgb(rowColour(r)));
        EXPECT_FALSE(table()->item(r - 1, 9)->flags().testFlag(Qt::ItemIsEditable));
        // No set has been shown: its vector number 0 leaves no cell to edit.
        for (int c = 1; c <= kTeachDataColumns; ++c) EXPECT_TRUE(editor().isDimmed(r, c));
    }
    // The two exposure columns show two decimals, the tolerance in column 7 a whole number.
    EXPECT_EQ(table()->item(0, 5)->text(), "0.10");
    EXPECT_EQ(table()->item(0, 7)->text(), "0.02");
    EXPECT_EQ(table()->item(0, 6)->text(), "4");
    EXPECT_EQ(table()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList entries;
    for (const QAction* a : table()->actions()) entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Set selection to ...", "Reset selection ..."}));
}

TEST_F(TeachTableTest, TypedValuesAreTruncatedAtCollectOrRefusedAtTheCell) {
    showSet(10);
    QLineEdit* cell = edit(1, 6);
    ASSERT_NE(cell, nullptr);
    cell->setText(QStringLiteral("1.257"));
    press(cell, Qt::Key_Return);
    // The cell keeps the typed 1.257 while the table shows 1.25. Collecting at the end of the test
    // stores 125 hundredths, where rounding would have given 126.
    EXPECT_DOUBLE_EQ(editor().cell(1, 6), 1.257);
    EXPECT_EQ(table()->item(0, 5)->text(), "1.25");

    struct Refused {
        int column;
        const char* text;
        const char* hint;
    };
    // One case for each way out of range: above 65535, a fraction in a whole-number column, a
    // negative value, and 655.36 ms, which is 65536 hundredths and so one more than 16 bits hold.
    for (const Refused& r :
         {Refused{1, "70000", "Value refused: FREQ holds whole numbers 0 to 65535."},
          Refused{2, "12.5", "Value refused: AMPL holds whole numbers 0 to 65535."},
          Refused{7, "-3", "Value refused: TOL holds whole numbers 0 to 65535."},
          Refused{8, "655.36", "Value refused: E-TOL holds 0.00 to 655.35 ms."}}) {
        SCOPED_TRACE(r.text);
        const double before = editor().cell(2, r.column);
        QLineEdit* e = edit(2, r.column);
        ASSERT_NE(e, nullptr);
        e->setText(QString::fromLatin1(r.text));
        press(e, Qt::Key_Return);
        // The editor stays open with the reason; the cell keeps its value.
        EXPECT_EQ(openEditor(), e);
        EXPECT_EQ(e->toolTip(), r.hint);
        // Our own text: on the last-command line, not in the status line.
        EXPECT_EQ(lastCommandLine(w()), r.hint);
        EXPECT_NE(w().statusLine(), r.hint);
        // The hint names the column as its header does.
        EXPECT_TRUE(e->toolTip().contains(table()->horizontalHeaderItem(r.column - 1)->text()));
        // Escape drops the refused text. The editor has to close here, or the next round would
        // find this one still open.
        press(e, Qt::Key_Escape);
        EXPECT_EQ(openEditor(), nullptr);
        EXPECT_EQ(editor().cell(2, r.column), before);
    }

    // Text that is no number changes nothing and says nothing.
    w().showStatus("");
    QLineEdit* words = edit(3, 2);
    ASSERT_NE(words, nullptr);
    words->setText(QStringLiteral("abc"));
    press(words, Qt::Key_Return);
    // Unlike a number out of range, which keeps the editor open, text that is no number closes it
    // and the old value stays.
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(editor().cell(3, 2), TeachVector{}.amplitude);
    EXPECT_EQ(w().statusLine(), "");

    // Tab commits and moves on to the next cell, which opens for typing.
    QLineEdit* first = edit(4, 1);
    ASSERT_NE(first, nullptr);
    first->setText(QStringLiteral("123"));
    press(first, Qt::Key_Tab);
    EXPECT_EQ(editor().cell(4, 1), 123);
    // Tab went from row 4, column 1 to row 4, column 2, which Qt counts as 3 and 1.
    EXPECT_EQ(table()->currentRow(), 3);
    EXPECT_EQ(table()->currentColumn(), 1);
    EXPECT_NE(openEditor(), nullptr);
    // This editor must be gone before the dimmed cells are tried, since edit() would otherwise
    // return it and not null.
    press(openEditor(), Qt::Key_Escape);

    // A dimmed cell opens no editor.
    EXPECT_TRUE(editor().isDimmed(1, 3));
    EXPECT_EQ(edit(1, 3), nullptr);
    // Column 3 was dimmed by the calculation mode; row 11 is dimmed because the set uses only 10
    // vectors.
    EXPECT_TRUE(editor().isDimmed(11, 1));
    EXPECT_EQ(edit(11, 1), nullptr);

    // Only now do the cells reach the record. Row 2 still has its default FREQ there, as the 70000
    // was refused at the cell.
    w().panel().collectPanel(0);
    const TeachTable& record = s_.state.config.teachTable(0);
    EXPECT_EQ(record.rows[0].exposureTime, 125);
    EXPECT_EQ(record.rows[3].frequency, 123);
    EXPECT_EQ(record.rows[1].frequency, TeachVector{}.frequency);
}

TEST_F(TeachTableTest, DimmedCellsLookDimmed) {
    showSet(10);
    table()->clearSelection();
    // Moves the current cell to the last row's legend, away from the sampled cells, so that
    // neither selection colour nor focus frame changes the pixels read below.
    table()->setCurrentCell(20, 9);
    const QImage image = table()->viewport()->grab().toImage();
    const auto background = [&](int row, int column) {
        const QRect r = table()->visualItemRect(table()->item(row - 1, column - 1));
        // Three pixels in from the left edge at mid height reads the background and stays clear of
        // the cell's border.
        return image.pixelColor(r.left() + 3, r.center().y());
    };
    EXPECT_EQ(background(1, 1), QColor(Qt::white));
    const QColor dimmed = background(1, 3);
    EXPECT_NE(dimmed, QColor(Qt::white));
    // Equal red and green stand for a neutral grey; the exact shade is left open.
    EXPECT_EQ(dimmed.red(), dimmed.green());
    // A cell dimmed by its row has to look the same as one dimmed by its column.
    EXPECT_EQ(background(12, 1), dimmed);
    // A dimmed legend cell keeps a trace of its colour but is paler than an active one.
    const QColor legendActive = background(1, 10);
    const QColor legendDimmed = background(12, 10);
    EXPECT_EQ(legendActive, QColor::fromRgb(rowColour(1)));
    EXPECT_NE(legendDimmed, QColor::fromRgb(rowColour(12)));
}

TEST_F(TeachTableTest, SetSelectionToWritesTheLeftColumnOfTheSelection) {
    showSet(5);
    // Rows 2 to 4 and columns 3 to 5 are selected, yet only column 3 may change. It is dimmed in
    // this mode and is written all the same.
    select(2, 3, 4, 5);
    // The answer has to be queued before the action is triggered, because the prompt is answered
    // during trigger().
    s_.dialogs.promptAnswers.push_back("77");
    editor().setSelectionAction()->trigger();
    ASSERT_EQ(s_.dialogs.prompts.size(), 1u);
    EXPECT_EQ(s_.dialogs.prompts[0].title, "VALUE!");
    EXPECT_EQ(s_.dialogs.prompts[0].text, "Insert a cell value!");
    EXPECT_EQ(s_.dialogs.prompts[0].maxLength, 19);
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(editor().cell(row, 3), 77);
        EXPECT_EQ(editor().cell(row, 4), TeachVector{}.vlen);
    }
    EXPECT_EQ(editor().cell(1, 3), TeachVector{}.areaRatio);
    // The selection shrinks to the column that was written, so the user sees what changed; index 2
    // is column 3.
    ASSERT_EQ(table()->selectedRanges().size(), 1);
    EXPECT_EQ(table()->selectedRanges()[0].leftColumn(), 2);
    EXPECT_EQ(table()->selectedRanges()[0].rightColumn(), 2);

    // Decimals in the exposure columns; dimmed rows are written too.
    select(19, 6, 21, 6);
    s_.dialogs.promptAnswers.push_back("1.25");
    editor().setSelectionAction()->trigger();
    for (int row = 19; row <= 21; ++row) EXPECT_DOUBLE_EQ(editor().cell(row, 6), 1.25);
    EXPECT_EQ(table()->item(20, 5)->text(), "1.25");

    // The legend column writes the group column.
    select(3, 10, 3, 10);
    s_.dialogs.promptAnswers.push_back("3");
    editor().setSelectionAction()->trigger();
    // Column 10 holds no value of its own, so the 3 lands in column 9.
    EXPECT_EQ(editor().cell(3, 9), 3);

    // Three answers follow that must leave the table alone: text that is no number, a cancelled
    // prompt, and a number out of range. Only the last one gives a message.
    const TeachTableCells before = editor().cells();
    // Both message lines are emptied first, so that text left by earlier steps cannot decide the
    // checks.
    w().showStatus("");
    w().showNote("", false);
    select(1, 1, 2, 1);
    s_.dialogs.promptAnswers.push_back("abc");
    editor().setSelectionAction()->trigger();
    EXPECT_EQ(lastCommandLine(w()), "");
    s_.dialogs.promptAnswers.push_back(std::nullopt);
    editor().setSelectionAction()->trigger();
    s_.dialogs.promptAnswers.push_back("70000");
    editor().setSelectionAction()->trigger();
    EXPECT_EQ(lastCommandLine(w()), "Value refused: FREQ holds whole numbers 0 to 65535.");
    EXPECT_EQ(w().statusLine(), "");
    EXPECT_EQ(editor().cells(), before);

    // Nothing selected: nothing asked.
    table()->clearSelection();
    const std::size_t asked = s_.dialogs.prompts.size();
    editor().setSelectionAction()->trigger();
    EXPECT_EQ(s_.dialogs.prompts.size(), asked);
}

TEST_F(TeachTableTest, ResetSelectionWritesItsDefaultsButLeavesDmmv) {
    showSet(5);
    TeachTableCells changed{};
    // Filled with 9, which is none of the defaults, so a cell that was reset can be told from one
    // that was left alone.
    for (auto& row : changed) row.fill(9);
    editor().showCells(changed);
    struct Case {
        int column;
        double value;
    };
    // Column 5, DMMV, expects the 9 it already had; the other columns listed expect their
    // defaults.
    for (const Case& c : {Case{1, 1}, Case{4, 1}, Case{5, 9}, Case{6, 1.0}, Case{7, 40},
                          Case{8, 0.5}, Case{9, 1}}) {
        SCOPED_TRACE(c.column);
        select(2, c.column, 3, c.column);
        editor().resetSelectionAction()->trigger();
        EXPECT_DOUBLE_EQ(editor().cell(2, c.column), c.value);
        EXPECT_DOUBLE_EQ(editor().cell(3, c.column), c.value);
        // Row 4 lies just below the selected rows 2 and 3 and must keep its 9.
        EXPECT_DOUBLE_EQ(editor().cell(4, c.column), 9);
    }
    // Resetting through the legend leaves the group column alone, whereas setting a value through
    // the legend writes it.
    select(5, 10, 5, 10);
    editor().resetSelectionAction()->trigger();
    EXPECT_DOUBLE_EQ(editor().cell(5, 9), 9);
}

TEST_F(TeachTableTest, UserRowChoiceMovesCurrentRowMarkerAndExposureBand) {
    showSet(10);
    // Index 6 is row 7, the row chosen below through NUMrow, which also counts from 0.
    TeachVector& vector = s_.state.config.teachTable(0).rows[6];
    vector.exposureTime = 1234;
    vector.exposureTolerance = 200;
    // The band follows the record, not cell edits that were not collected.
    editor().setCell(7, 6, 30.0);
    control<QSpinBox>(w(), "NUMrow")->setValue(6);
    EXPECT_EQ(s_.state.currentRow, 6);
    EXPECT_EQ(editor().markedRow(), 7);
    for (int r = 1; r <= kTeachRows; ++r)
        EXPECT_EQ(table()->item(r - 1, 3)->font().bold(), r == 7) << r;
    DisplayGraph& exposure = w().evaluation().exposure();
    // One shape means that the band of the former row was replaced, not joined by a second one.
    EXPECT_EQ(exposure.shapeCount(), 1u);
    // The record holds hundredths of a millisecond: 1234 puts the cursor at 12.34. Had the band
    // followed the cell, it would stand at 30.
    EXPECT_EQ(exposure.cursor(2).position(), (PlotPoint{50.0, 12.34}));
}

TEST_F(TeachTableTest, WhileALoopRunsTeachAndClearOnlyRaiseTheirFlags) {
    showSet(5);
    // A loop runs only with a sensor; this one is imagined, so the commands are enabled by hand.
    w().enableSensorCommands(true);
    s_.state.loopState = kLoopRunning;
    control<QCheckBox>(w(), "CHECKBOXautoIncrement")->setChecked(true);

    // Row 4 is the last of the five vectors, so the automatic step after teaching wraps to 0.
    control<QSpinBox>(w(), "NUMrow")->setValue(4);
    control<QPushButton>(w(), "ButtonTeach")->click();
    EXPECT_EQ(s_.state.teachRequest, 1);
    // The row to teach is kept for the loop, although NUMrow has already moved on. Taking it from
    // NUMrow later would teach the wrong row.
    EXPECT_EQ(s_.state.currentRow, 4);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 0);
    EXPECT_EQ(editor().markedRow(), 1);

    // Clearing walks the whole table, whatever the vector number.
    control<QSpinBox>(w(), "NUMrow")->setMaximum(20);
    control<QSpinBox>(w(), "NUMrow")->setValue(20);
    TeachTableCells changed{};
    for (auto& row : changed) row.fill(9);
    editor().showCells(changed);
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    EXPECT_EQ(s_.state.resetRequest, 1);
    EXPECT_EQ(s_.state.currentRow, 20);
    // From row 20, the last of the 21, the automatic step wraps to 0; five vectors do not shorten
    // the walk.
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 0);
    EXPECT_EQ(editor().markedRow(), 1);
    // Clearing a row sets its group to 0, while resetting a selection in the group column writes
    // 1.
    const TeachRowCells defaults = {1, 1, 1, 1, 1, 1.00, 40, 0.50, 0};
    EXPECT_EQ(editor().cells()[20], defaults);
    // The neighbouring row keeps its 9, so only the chosen row was cleared.
    EXPECT_EQ(editor().cells()[19][0], 9);

    // The whole table, confirmed: all rows at once, the request for the loop.
    s_.state.resetRequest = 0;
    control<QSpinBox>(w(), "NUMrow")->setValue(3);
    control<QSlider>(w(), "BINSWclearAll")->setValue(1);
    // The first question is answered with no: neither the request nor the cells may change. The
    // second one, answered with yes, does both.
    s_.dialogs.confirmAnswers.push_back(false);
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    EXPECT_EQ(s_.dialogs.confirmTexts.back(), "Do you really want to reset the table?");
    EXPECT_EQ(s_.state.resetRequest, 0);
    EXPECT_EQ(editor().cells()[0][0], 9);
    s_.dialogs.confirmAnswers.push_back(true);
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    EXPECT_EQ(s_.state.resetRequest, 1);
    for (const TeachRowCells& row : editor().cells()) EXPECT_EQ(row, defaults);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 0);
    EXPECT_EQ(editor().markedRow(), 1);
    // Clearing the whole table sends NUMrow and the marker back to the start, but the current row
    // stays at the 3 chosen before.
    EXPECT_EQ(s_.state.currentRow, 3);

    // Vector number 1: teaching stays on row 0.
    s_.state.config.paramSet(0).maxVectorNo = 1;
    control<QPushButton>(w(), "ButtonTeach")->click();
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 0);
    // Checked last so that it covers the whole test: with a loop running, teaching and clearing
    // leave the link to the loop.
    EXPECT_EQ(exchanges(), 0u);
}

TEST_F(TeachTableTest, RowLabelClickDuringALoopShowsTheStoredCopyWithoutAnExchange) {
    showSet(5);
    s_.state.loopState = kLoopRunning;
    // Value i * 3 at place i makes slot 1 recognisable: place 5 must be drawn as 15.
    for (std::size_t i = 0; i < kStoredSpectrumValues; ++i)
        s_.state.storedSpectra[1][i] = static_cast<std::int16_t>(i * 3);
    // Starts on another tab and another row, so that the changes made by the click can be seen.
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(3);
    control<QSpinBox>(w(), "NUMrow")->setValue(4);
    // Emitting the header's signal runs the same handlers as a click; index 1 is the label of row
    // 2.
    emit table()->verticalHeader()->sectionClicked(1);
    EXPECT_EQ(exchanges(), 0u);
    EXPECT_EQ(control<QTabWidget>(w(), "TABdisplay")->currentIndex(), 1);
    // The comparison covers only the length of a stored spectrum, from the start of
    // sensorSpectrum.
    EXPECT_TRUE(std::equal(s_.state.storedSpectra[1].begin(), s_.state.storedSpectra[1].end(),
                           s_.state.sensorSpectrum.begin()));
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 1);
    EXPECT_EQ(editor().markedRow(), 2);
    // The click moves NUMrow and the marker for viewing, but the current row stays at 4, so
    // looking at a spectrum does not redirect the running loop.
    EXPECT_EQ(s_.state.currentRow, 4);
    for (SpectrumGraph which : {SpectrumGraph::Small, SpectrumGraph::Large}) {
        const QCustomPlot* plot = w().evaluation().graph(which).plot();
        ASSERT_EQ(plot->graphCount(), 1);
        EXPECT_EQ(plot->graph(0)->pen().color(), QColor(0, 128, 0));
        ASSERT_EQ(plot->graph(0)->data()->size(), 128);
        EXPECT_EQ(plot->graph(0)->data()->at(5)->value, 15.0);
    }

    // Only slot 1 was filled, so row 7 has to show zeros. The curve of row 2 must be overwritten
    // and not linger in sensorSpectrum.
    emit table()->verticalHeader()->sectionClicked(6);
    EXPECT_TRUE(std::all_of(s_.state.sensorSpectrum.begin(),
                            s_.state.sensorSpectrum.begin() + kStoredSpectrumValues,
                            [](std::int16_t v) { return v == 0; }));
    EXPECT_EQ(editor().markedRow(), 7);
    EXPECT_EQ(control<QTabWidget>(w(), "TABdisplay")->currentIndex(), 1);
}

// Adds a simulated sensor and a TCP connection to the base fixture, for actions that talk to the
// sensor directly because no loop is running.
class TeachWithSensorTest : public TeachTableTest {
  protected:
    void SetUp() override {
        // The simulator comes first because its port is needed for the connection. If an assertion
        // here fails, googletest skips the test body, so the tests may rely on a live link.
        sim_ = startSimulator();
        ASSERT_NE(sim_, nullptr);
        TeachTableTest::SetUp();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }
    // Looks at the local copy only. To learn what the sensor holds, a test clicks the row label
    // first, which fetches the spectrum.
    bool storedSpectrumIsZero(std::size_t slot) {
        const auto& spectrum = s_.state.storedSpectra[slot];
        return std::all_of(spectrum.begin(), spectrum.end(), [](std::int16_t v) { return v == 0; });
    }
    // A member of the derived class, so it is destroyed before the session in the base class: the
    // simulator ends first, then the window goes.
    std::unique_ptr<sim::testing::SimProcess> sim_;
};

TEST_F(TeachWithSensorTest, TeachFetchAndClearTalkToTheSensorAtOnce) {
    // The step from row 1 to row 2 below needs a set of more than two vectors; a smaller one would
    // wrap to 0.
    ASSERT_EQ(s_.state.currentParams().maxVectorNo, 5);
    control<QCheckBox>(w(), "CHECKBOXautoIncrement")->setChecked(true);
    control<QSpinBox>(w(), "NUMrow")->setValue(1);
    // A request left standing from before: teaching directly has to take it back, or a loop
    // started later would teach again.
    s_.state.teachRequest = 1;
    control<QPushButton>(w(), "ButtonTeach")->click();
    EXPECT_EQ(w().statusLine(), "TEACH new spectrum ... -> Ok!");
    EXPECT_EQ(s_.state.teachRequest, 0);
    EXPECT_EQ(s_.state.currentRow, 1);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 2);
    EXPECT_EQ(editor().markedRow(), 3);
    const TeachVector& taught = s_.state.config.teachTable(0).rows[1];
    EXPECT_NE(taught, TeachVector{});
    // After teaching, the table shows the values of the record, converted to cells.
    EXPECT_EQ(editor().cells()[1], cellsFromVector(taught));

    // The taught row's stored spectrum comes from the sensor.
    const std::uint64_t before = exchanges();
    emit table()->verticalHeader()->sectionClicked(1);
    // Without a loop the label click asks the sensor, in exactly one exchange.
    EXPECT_EQ(exchanges(), before + 1);
    EXPECT_EQ(w().statusLine(), "Transmission successful  - Line Ok!");
    EXPECT_FALSE(storedSpectrumIsZero(1));
    EXPECT_TRUE(std::equal(s_.state.storedSpectra[1].begin(), s_.state.storedSpectra[1].end(),
                           s_.state.sensorSpectrum.begin()));

    // Clearing the row resets its stored spectrum in the sensor.
    control<QCheckBox>(w(), "CHECKBOXautoIncrement")->setChecked(false);
    control<QSpinBox>(w(), "NUMrow")->setValue(1);
    // As with teaching, a pending request has to be gone once the row was cleared directly.
    s_.state.resetRequest = 1;
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    EXPECT_TRUE(w().statusLine().startsWith("RESET RAM-spectra: 1"))
        << w().statusLine().toStdString();
    EXPECT_TRUE(w().statusLine().endsWith("-> Ok!"));
    EXPECT_EQ(s_.state.resetRequest, 0);
    EXPECT_EQ(editor().cells()[1], (TeachRowCells{1, 1, 1, 1, 1, 1.00, 40, 0.50, 0}));
    // Fetches the spectrum again, so the zeros checked next are what the sensor returns and not a
    // copy changed locally.
    emit table()->verticalHeader()->sectionClicked(1);
    EXPECT_TRUE(storedSpectrumIsZero(1));

    // The whole table resets all five stored spectra of the set.
    control<QSpinBox>(w(), "NUMrow")->setValue(0);
    // Row 0 is taught first to give it a spectrum. Without the assertion that it is not zero, the
    // zeros after the reset would prove nothing.
    control<QPushButton>(w(), "ButtonTeach")->click();
    emit table()->verticalHeader()->sectionClicked(0);
    ASSERT_FALSE(storedSpectrumIsZero(0));
    control<QSlider>(w(), "BINSWclearAll")->setValue(1);
    s_.dialogs.confirmAnswers.push_back(true);
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    EXPECT_EQ(w().statusLine(), "RESET RAM-spectra SET0: 0..4  -> Ok!");
    emit table()->verticalHeader()->sectionClicked(0);
    EXPECT_TRUE(storedSpectrumIsZero(0));
}

TEST_F(TeachWithSensorTest, Set1RowLabelPastRow5FetchesTheEmptySlotWithoutAnError) {
    // SET1 is shown when the input selects the set (trigger mode 3).
    s_.state.config.paramSet(0).extTriggerMode = 3;
    w().panel().showParameterSet(0);
    control<QSlider>(w(), "BINSWpset")->setValue(1);
    // Makes sure that the switch took effect; in SET0 the click below would ask for another slot.
    ASSERT_EQ(s_.state.currentSet, 1);
    // Filled with 7, so zeros can only come from the fetch.
    s_.state.sensorSpectrum.fill(7);

    // Row 7 is limited to row 5: slot 10, which holds no spectrum in the sensor.
    const std::uint64_t before = exchanges();
    emit table()->verticalHeader()->sectionClicked(6);
    // The empty slot is still asked for in the sensor, not answered locally.
    EXPECT_EQ(exchanges(), before + 1);
    EXPECT_EQ(w().statusLine(), "Transmission successful  - Line Ok!");
    EXPECT_TRUE(std::all_of(s_.state.sensorSpectrum.begin(),
                            s_.state.sensorSpectrum.begin() + kStoredSpectrumValues,
                            [](std::int16_t v) { return v == 0; }));
}

TEST_F(TeachWithSensorTest, TeachingARowKeepsItsUnsentToleranceAndGroupEdits) {
    // Mode 5 opens TOL and E-TOL for typing; GRP also needs the structure group switched on. Row 3
    // lies within the five vectors the sensor's set uses.
    ParameterSet& p = s_.state.config.paramSet(0);
    p.calcMode = 5;
    p.digOutMode = 2;
    p.structureGroup = 1;
    w().panel().showParameterSet(0);
    // A copy, not a reference, since teaching overwrites this record row.
    const TeachVector before = s_.state.config.teachTable(0).rows[2];

    // TOL, E-TOL and GRP of row 3 typed but not sent.
    const std::pair<int, const char*> typed[] = {{7, "33"}, {8, "4.5"}, {9, "2"}};
    for (const auto& [column, text] : typed) {
        QLineEdit* cell = edit(3, column);
        ASSERT_NE(cell, nullptr) << column;
        cell->setText(QString::fromLatin1(text));
        press(cell, Qt::Key_Return);
    }
    control<QSpinBox>(w(), "NUMrow")->setValue(2);
    control<QPushButton>(w(), "ButtonTeach")->click();
    ASSERT_EQ(w().statusLine(), "TEACH new spectrum ... -> Ok!");

    const TeachVector& taught = s_.state.config.teachTable(0).rows[2];
    EXPECT_NE(taught, before);
    const TeachRowCells sensor = cellsFromVector(taught);
    const TeachRowCells shown = editor().cells()[2];
    // Columns 1 to 6 come from the sensor's new vector; the three typed columns must survive the
    // refresh.
    for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(shown[c], sensor[c]) << "column " << c + 1;
    EXPECT_EQ(shown[6], 33.0);
    EXPECT_EQ(shown[7], 4.5);
    EXPECT_EQ(shown[8], 2.0);
    // What the sensor holds differs from what the user typed: the typed cells stay marked.
    for (int column : {7, 8, 9}) EXPECT_TRUE(editor().hasUnsentMark(3, column)) << column;
}

TEST_F(TeachWithSensorTest, ATaughtRowIsDrawnOnTheEvaluationGraphsAtOnce) {
    // A single vector keeps the graphs down to the shapes of row 1, the row taught below.
    showSet(1);
    EvaluationDisplay& display = w().evaluation();
    // Where the 2D graphs' teach shapes lie.
    const auto drawn = [&display] {
        // Gathers the plot coordinates of the items on all 2D graphs into one list, so comparing
        // two lists shows whether a shape moved, appeared or vanished.
        std::vector<QPointF> corners;
        for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
            const QCustomPlot* plot = display.graph2D(g).plot();
            for (int i = 0; i < plot->itemCount(); ++i)
                for (const QCPItemPosition* at : plot->item(i)->positions())
                    corners.push_back(at->coords());
        }
        return corners;
    };
    // Row 1 has to start from the default vector, or teaching might change nothing that could be
    // seen.
    ASSERT_EQ(s_.state.config.teachTable(0).rows[0], TeachVector{});
    const std::vector<QPointF> untaught = drawn();

    control<QSpinBox>(w(), "NUMrow")->setValue(0);
    control<QPushButton>(w(), "ButtonTeach")->click();
    ASSERT_EQ(w().statusLine(), "TEACH new spectrum ... -> Ok!");
    ASSERT_NE(s_.state.config.teachTable(0).rows[0], TeachVector{});
    // No run or redraw is asked for in between, so the new shapes must come from the teaching
    // itself.
    EXPECT_NE(drawn(), untaught);
}

}  // namespace
}  // namespace kavrel::test
