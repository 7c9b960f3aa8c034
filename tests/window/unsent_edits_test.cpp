/*
 * Checks that a panel control or teach-table cell carries a mark while its value differs from the
 * stored record, and loses it once the value is changed back, sent, read again or dropped. The
 * base fixture fills both parameter sets in the running session and then shows set 0, so that a
 * test begins without marks. The tests edit mostly through the real widgets and then compare
 * marks, painted colours, the status texts and the record. A second fixture starts a simulator
 * before the window and connects to it, for sending to RAM and reading back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include "core/acquisition/spectrum_plot.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/panel/unsent_edit_marks.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class UnsentEditsTest : public ::testing::Test {
  protected:
    // The sets are written straight into the running state, so showParameterSet(0) has to come
    // after the loop. Without it the controls would still hold the values from start-up and differ
    // from the record before a test had edited anything.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        // Both sets shown in FREQ/AMPL + EXPT with 10 vectors: rows 11..21 are dimmed.
        for (int set = 0; set < kSetCount; ++set) {
            ParameterSet& p = s_.state.config.paramSet(set);
            p.calcMode = 5;
            p.digOutMode = 2;
            p.maxVectorNo = 10;
            p.extTriggerMode = 3;
            // Set 0 gets 40 and set 1 gets 41, so the threshold control tells which set is on
            // show.
            p.corrThreshold = static_cast<std::uint16_t>(40 + set);
            p.power = 500;
        }
        s_.state.currentSet = 0;
        panel().showParameterSet(0);
        w().showMainPage(MainPage::TeachTable);
    }
    MainWindow& w() { return s_.window(); }
    ParameterPanel& panel() { return w().panel(); }
    TeachTableEditor& table() { return w().teachTable(); }
    UnsentEditMarks& marks() { return panel().unsentEdits(); }
    QTableWidget* grid() { return control<QTableWidget>(w(), "TABLEteach"); }
    std::string status() { return w().statusLine().toStdString(); }
    // Where dropped edits are named: the last-command line; the status line never says so.
    std::string droppedNote() {
        // EXPECT_ and not ASSERT_, because ASSERT_ cannot be used in a function that returns a
        // value; the note is returned even after a failure.
        EXPECT_FALSE(w().statusLine().contains("dropped")) << status();
        return lastCommandLine(w()).toStdString();
    }

    // The names come in the order of panelControls(), not in the order of the edits, and expected
    // lists must follow that order.
    std::vector<std::string> markedControls() {
        std::vector<std::string> names;
        for (const ControlSpec& spec : panelControls())
            if (marks().isMarked(spec.id)) names.emplace_back(spec.name);
        return names;
    }
    // Counts over the whole grid, dimmed rows included, with row and column from 1 as
    // hasUnsentMark takes them.
    int markedCells() {
        int n = 0;
        for (int r = 1; r <= kTeachRows; ++r)
            for (int c = 1; c <= kTeachDataColumns; ++c) n += table().hasUnsentMark(r, c) ? 1 : 0;
        return n;
    }
    // Types `text` into a cell (row and column from 1) and commits it with Enter.
    void type(int row, int column, const QString& text) {
        QTableWidgetItem* item = grid()->item(row - 1, column - 1);
        grid()->setCurrentItem(item);
        grid()->editItem(item);
        // Lets the editor opened by editItem appear. The search below takes only a visible line
        // edit, since an editor closed earlier can remain a child of the viewport until Qt deletes
        // it.
        QCoreApplication::processEvents();
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        // A failure here leaves only this helper; the calling test carries on with the cell
        // unchanged.
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        // Qt's item delegates queue the commit after Return, so the cell holds the new text only
        // once the events have run.
        QCoreApplication::processEvents();
    }
    // Clears the selection and parks the current cell at row 21, column 10, so that no highlight
    // covers the sampled cell. Only the viewport is grabbed, so the cell must be scrolled into
    // view. The sample lies three pixels in from the left edge at half height, clear of the
    // border.
    QColor cellBackground(int row, int column) {
        grid()->clearSelection();
        grid()->setCurrentCell(20, 9);
        const QImage image = grid()->viewport()->grab().toImage();
        const QRect r = grid()->visualItemRect(grid()->item(row - 1, column - 1));
        return image.pixelColor(r.left() + 3, r.center().y());
    }

    WindowSession s_;
};

// The mark follows the comparison with the record and not the fact of an edit: the threshold goes
// from 40 to 41 and is marked, then back to 40 and is plain again.
TEST_F(UnsentEditsTest, AChangedControlIsMarkedAloneUntilItIsChangedBack) {
    EXPECT_TRUE(markedControls().empty());
    QSpinBox* threshold = control<QSpinBox>(w(), "NUMcorrthd");
    const QColor field = threshold->palette().color(QPalette::Base);
    // If the normal field colour equalled the shade, the colour checks below would prove nothing.
    ASSERT_NE(field, unsentEditShade());

    threshold->setValue(41);
    EXPECT_EQ(markedControls(), std::vector<std::string>{"NUMcorrthd"});
    EXPECT_EQ(threshold->palette().color(QPalette::Base), unsentEditShade());
    EXPECT_EQ(markedCells(), 0);

    QSlider* power = control<QSlider>(w(), "SLIDEPower");
    power->setValue(501);
    EXPECT_TRUE(marks().isMarked(PanelControl::SLIDEPower));
    EXPECT_EQ(power->palette().color(QPalette::Window), unsentEditShade());
    // The slider is shaded through its Window colour, which Qt fills in behind a child widget only
    // while autoFillBackground is on.
    EXPECT_TRUE(power->autoFillBackground());

    threshold->setValue(40);
    power->setValue(500);
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(threshold->palette().color(QPalette::Base), field);
    EXPECT_FALSE(power->autoFillBackground());

    // Controls without a panel callback, and the split cursor that sets NUMsplitfreq.
    choose(control<QComboBox>(w(), "DROPnumPoints"), 7);
    EXPECT_EQ(control<QComboBox>(w(), "DROPnumPoints")->palette().color(QPalette::Button),
              unsentEditShade());
    w().evaluation().graph(SpectrumGraph::Small).cursor(11).moveTo({12.34, 1.0});
    w().evaluation().CC_GRAPHSpectraSmall(Event::ValChanged);
    // The combo box was changed first but is listed second, because the list follows the panel's
    // own order.
    EXPECT_EQ(markedControls(), (std::vector<std::string>{"NUMsplitfreq", "DROPnumPoints"}));
}

// Both reference colours are taken before the first edit. With 10 vectors row 2 is in use, while
// rows 12 and 13 are both dimmed, so untouched row 13 shows how edited row 12 must look.
TEST_F(UnsentEditsTest, AnEditedCellIsMarkedAndPaintedButADimmedOneKeepsItsLook) {
    const QColor white = cellBackground(2, 1);
    const QColor dimmed = cellBackground(13, 1);
    type(2, 1, "999");
    EXPECT_TRUE(table().hasUnsentMark(2, 1));
    EXPECT_EQ(markedCells(), 1);
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(cellBackground(2, 1), unsentEditShade());
    EXPECT_EQ(cellBackground(3, 1), white);

    // Shown with two decimals and kept as hundredths: 0.109 is the record's 0.10.
    type(2, 6, "0.109");
    EXPECT_FALSE(table().hasUnsentMark(2, 6));

    // A dimmed cell is still sent, so its edit counts, but it looks dimmed.
    table().setCell(12, 1, 7);
    EXPECT_TRUE(table().hasUnsentMark(12, 1));
    EXPECT_EQ(cellBackground(12, 1), dimmed);

    // Both cells held 32 in the record, so putting 32 back clears both marks.
    type(2, 1, "32");
    table().setCell(12, 1, 32);
    EXPECT_EQ(markedCells(), 0);
    EXPECT_EQ(cellBackground(2, 1), white);
}

TEST_F(UnsentEditsTest, SendToFileLeavesTheRecordEqualToThePanelWithoutMarks) {
    // With the file as target, Send needs no sensor.
    control<QRadioButton>(w(), "RBTFile")->click();
    control<QSpinBox>(w(), "NUMcorrthd")->setValue(77);
    control<QSlider>(w(), "SLIDEexposureTime")->setValue(2345);
    type(4, 2, "123");
    ASSERT_EQ(markedControls().size(), 2u);
    ASSERT_EQ(markedCells(), 1);

    // The answer is queued before the click, because the scripted file dialog records a failure
    // when it finds no answer waiting.
    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("para.ini")});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(status(), "Parameter saved to file!");
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(markedCells(), 0);
    const ParameterSet& record = s_.state.config.paramSet(0);
    // Starts as a copy of the record, so that fields the panel does not supply compare equal. A
    // panel value that differs from the record would overwrite its field and break the equality.
    ParameterSet fromPanel = record;
    collectPanelValues(panel().values(), fromPanel);
    EXPECT_EQ(fromPanel, record);
    EXPECT_EQ(record.exposureTime, 2345);
    TeachTable fromTable;
    collectTableCells(table().cells(), fromTable);
    EXPECT_EQ(fromTable, s_.state.config.teachTable(0));
    // Row 4 of the grid is rows[3], and its second column is the amplitude.
    EXPECT_EQ(s_.state.config.teachTable(0).rows[3].amplitude, 123);
}

class UnsentEditsWithSensorTest : public UnsentEditsTest {
  protected:
    // A failed ASSERT_ in SetUp keeps the test body from running, so a test never starts without a
    // simulator or a connection. The base SetUp has to come before connectOverTcp, which needs the
    // started window.
    void SetUp() override {
        sim_ = startSimulator();
        ASSERT_NE(sim_, nullptr);
        UnsentEditsTest::SetUp();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }
    // Destroyed before s_, which belongs to the base class, so the simulator object goes before
    // the session closes its window.
    std::unique_ptr<sim::testing::SimProcess> sim_;
};

// Sends 66 and 321, then edits the same two places to 12 and 7 without sending. Get must bring
// back 66 and 321, which by then are no longer in the edited fields.
TEST_F(UnsentEditsWithSensorTest, SendToRamClearsTheMarksAndGetBringsTheSentValuesBack) {
    control<QSpinBox>(w(), "NUMcorrthd")->setValue(66);
    type(1, 2, "321");
    ASSERT_EQ(markedCells(), 1);
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(markedCells(), 0);

    control<QSpinBox>(w(), "NUMcorrthd")->setValue(12);
    type(1, 2, "7");
    ASSERT_EQ(markedControls(), std::vector<std::string>{"NUMcorrthd"});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(status(), "Teach-Table-Set0: Frame received! - Line Ok!");
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(markedCells(), 0);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMcorrthd")->value(), 66);
    EXPECT_EQ(table().cell(1, 2), 321);
}

// One control and one cell make a count of 2, so both kinds are added up in one note. The dropped
// 77 reaches neither set: the control shows set 1's 41 and set 0's record keeps 40.
TEST_F(UnsentEditsTest, SetSwitchNamesTheEditsItDropped) {
    control<QSpinBox>(w(), "NUMcorrthd")->setValue(77);
    type(1, 2, "5");
    control<QSlider>(w(), "BINSWpset")->setValue(1);
    EXPECT_EQ(droppedNote(), "2 unsent edits dropped");
    EXPECT_EQ(control<QSpinBox>(w(), "NUMcorrthd")->value(), 41);
    EXPECT_TRUE(markedControls().empty());
    EXPECT_EQ(markedCells(), 0);
    EXPECT_EQ(s_.state.config.paramSet(0).corrThreshold, 40);

    // Nothing dropped: the last-command line keeps what it said.
    w().showNote("before", false);
    control<QSlider>(w(), "BINSWpset")->setValue(0);
    EXPECT_EQ(droppedNote(), "before");
}

TEST_F(UnsentEditsTest, ModeChangesNameOnlyTheEditsTheyDrop) {
    // A calculation-mode change reloads the cells; the new mode itself stays an edit.
    control<QSpinBox>(w(), "NUMcorrthd")->setValue(77);
    type(1, 1, "50");
    type(3, 2, "60");
    choose(control<QComboBox>(w(), "DROPcalcmode"), 6);
    // Three edits were open, but only the two cells are lost and counted. The threshold edit
    // survives the reload and stays marked.
    EXPECT_EQ(droppedNote(), "2 unsent edits dropped");
    EXPECT_EQ(markedCells(), 0);
    EXPECT_EQ(markedControls(), (std::vector<std::string>{"DROPcalcmode", "NUMcorrthd"}));

    // Leaving trigger mode 3 while SET1 is shown drops SET1's edits; the new mode goes to SET0.
    control<QSlider>(w(), "BINSWpset")->setValue(1);
    // The switch to SET1 has already dropped the edits left over from above, so this is the one
    // edit that the next note counts.
    control<QSpinBox>(w(), "NUMcorrthd")->setValue(78);
    choose(control<QComboBox>(w(), "DROP_TrigMode"), 0);
    ASSERT_EQ(s_.state.currentSet, 0);
    EXPECT_EQ(droppedNote(), "1 unsent edit dropped");
    EXPECT_TRUE(markedControls().empty());
}

}  // namespace
}  // namespace kavrel::test
