// Unsent edits are not lost without a word: the close box asks, GET and Open file... say what
// they replaced and UNDO puts it back, a parameter file's damaged text is named, and a sensor
// that came back without its sets after a reconnect is noticed and its loss marked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <csignal>
#include <filesystem>

#include "core/config/byte_view.h"
#include "core/config/unsent_edits.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/close_on_signal.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/panel/unsent_edit_marks.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

using sim::testing::SimProcess;

// Tests on this fixture start with no sensor. A test then calls showTenVectors() to work on the
// records alone, or connect() to start a simulator and link to it over TCP.
class NothingLostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        w().showMainPage(MainPage::TeachTable);
    }
    // Without a sensor: SET0 in FREQ/AMPL + EXPT with 10 vectors, so rows 1..10 take typing.
    void showTenVectors() {
        // A reference into the live records: the assignments change SET0 itself, and only
        // showParameterSet() brings them to the controls and opens the rows for typing.
        ParameterSet& p = s_.state.config.paramSet(0);
        p.calcMode = 5;
        // Output mode 2 is BINARY. In the DIRECT modes 0 and 1 the panel allows 5 vectors at most,
        // too few for the 10 rows wanted.
        p.digOutMode = 2;
        p.maxVectorNo = 10;
        w().panel().showParameterSet(0);
    }
    // Leaves the window linked to a fresh simulator. An ASSERT returns only from the function it
    // stands in, so a failure here ends connect() and not the test that called it.
    void connect() {
        sim_ = startSimulator();
        ASSERT_NE(sim_, nullptr);
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }
    MainWindow& w() { return s_.window(); }
    TeachTableEditor& table() { return w().teachTable(); }
    UnsentEditMarks& marks() { return w().panel().unsentEdits(); }
    QSpinBox* threshold() { return control<QSpinBox>(w(), "NUMcorrthd"); }
    QSlider* power() { return control<QSlider>(w(), "SLIDEPower"); }
    QPushButton* undo() { return control<QPushButton>(w(), "BTNundoReplace"); }
    QString lastCommand() { return control<QLineEdit>(w(), "STRINGlastCommand")->text(); }
    void type(int row, int column, const QString& text) {
        typeIntoTeachCell(w(), row, column, text);
    }

    // Members are destroyed in reverse order, so the simulator handle goes first and the window
    // session after it.
    WindowSession s_;
    std::unique_ptr<SimProcess> sim_;
};

// Closes twice with the same two edits: the answer false must leave everything as it was, the
// answer true must let the close run.
TEST_F(NothingLostTest, TheCloseBoxAsksWhileEditsAreUnsentAndNamesThem) {
    showTenVectors();
    type(2, 2, "9");
    threshold()->setValue(threshold()->value() + 3);
    // The answer is queued before close(), because the question is put and answered inside that
    // call.
    s_.dialogs.confirmAnswers.push_back(false);
    w().close();
    ASSERT_EQ(s_.dialogs.confirmTexts.size(), 1u);
    // The list follows the panel, not the order of typing: the threshold comes before the table
    // cell although the cell was typed first.
    EXPECT_EQ(s_.dialogs.confirmTexts[0],
              "2 unsent edits would be lost when the window closes:\n"
              "SET0 PA1: THRESHOLD [%]\n"
              "SET0 TEACH-TABLE: AMPL row 2\n"
              "\nClose anyway?");
    // Kept open, edits and all, and nothing of the close ran.
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(s_.state.quitRequest, 0);
    // Passes when the configuration file does not exist or still holds the text SetUp() wrote;
    // only a changed file fails, since a close that was refused must not save.
    EXPECT_FALSE(std::filesystem::exists(s_.configPath) &&
                 s_.readFile(s_.configPath) != std::string(kNoSensorConfig));
    EXPECT_EQ(table().cell(2, 2), 9);
    EXPECT_EQ(marks().current().count(), 2);

    s_.dialogs.confirmAnswers.push_back(true);
    w().close();
    // The edits are still unsent, so the second close asks again and the number of questions grows
    // from 1 to 2.
    EXPECT_EQ(s_.dialogs.confirmTexts.size(), 2u);
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(s_.state.quitRequest, 1);
}

TEST_F(NothingLostTest, WithoutUnsentEditsTheCloseBoxClosesAtOnce) {
    showTenVectors();
    // Taken before typing, so that the same value can be typed back. What counts as unsent is a
    // difference from the record, not the fact that a cell was touched.
    const double recorded = table().cell(2, 2);
    type(2, 2, "9");
    type(2, 2, QString::number(recorded));  // back to what the record holds
    w().close();
    EXPECT_TRUE(s_.dialogs.confirmTexts.empty());
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(s_.state.quitRequest, 1);
}

// A close by signal has nobody to answer a question, so it goes through closeAtOnce() and must not
// ask, even with a marked edit.
TEST_F(NothingLostTest, SigtermClosesAtOnceWhateverIsUnsent) {
    showTenVectors();
    type(3, 2, "77");
    ASSERT_EQ(marks().current().count(), 1);
    // Must exist before the signal is raised: with no handler installed, the default action of
    // SIGTERM would end the whole test process.
    const CloseOnSignal closeOnSignal([this] { w().closeAtOnce(); });
    std::raise(SIGTERM);
    // The close is waited for instead of checked at once, as it need not have happened yet when
    // raise() returns.
    EXPECT_TRUE(waitFor([&] { return !w().isVisible(); }));
    EXPECT_TRUE(s_.dialogs.confirmTexts.empty());
    EXPECT_EQ(s_.state.quitRequest, 1);
}

// The signal arrives while close() is still waiting inside its question, so two closes overlap.
// The window must end up closed, with one question and one quit request.
TEST_F(NothingLostTest, SigtermWhileTheCloseQuestionIsUpCloses) {
    showTenVectors();
    type(3, 2, "77");
    const CloseOnSignal closeOnSignal([this] { w().closeAtOnce(); });
    // Runs while the question is up. Processing events there gives the signal's close the chance
    // to arrive before the question is answered.
    s_.dialogs.whileConfirmShows = [] {
        std::raise(SIGTERM);
        QCoreApplication::processEvents();
    };
    // The user's answer is to stay open, so a window that closes all the same was closed by the
    // signal.
    s_.dialogs.confirmAnswers = {false};
    w().close();
    EXPECT_EQ(s_.dialogs.confirmTexts.size(), 1u);
    EXPECT_TRUE(waitFor([&] { return !w().isVisible(); }));
    EXPECT_EQ(s_.state.quitRequest, 1);
}

// The close question counts only what would really be lost: a value that differs from the sensor
// but stands in the last parameter file is left out of it.
TEST_F(NothingLostTest, WhatTheLastParameterFileHoldsIsNotLostByClosing) {
    connect();
    const std::string path = s_.dir.file("kept.ini");
    testing::writeBytes(path, "[PSET0]\r\nPower = 300\r\n\r\n[PSET1]\r\nPower = 400\r\n");
    // The first member is the dialog's result: 1 goes with a chosen path, 0 with a cancelled
    // dialog.
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    // Unsent to the sensor, and marked so, but kept in the file.
    ASSERT_TRUE(marks().isMarked(PanelControl::SLIDEPower));
    // This edit is made after the file was read, so it is in neither the sensor nor the file, and
    // it is the one edit the question names.
    threshold()->setValue(threshold()->value() + 2);
    s_.dialogs.confirmAnswers.push_back(false);
    w().close();
    ASSERT_EQ(s_.dialogs.confirmTexts.size(), 1u);
    EXPECT_EQ(s_.dialogs.confirmTexts[0],
              "1 unsent edit would be lost when the window closes:\n"
              "SET0 PA1: THRESHOLD [%]\n"
              "\nClose anyway?");

    // Saved to a file, nothing is lost.
    s_.dialogs.fileAnswers.push_back({1, path});
    // The path already exists from the start of the test, so saving asks before it overwrites.
    // This answer is for that question and not for the close.
    s_.dialogs.confirmAnswers.push_back(true);  // overwrite
    control<QPushButton>(w(), "CBTNSaveFile")->click();
    ASSERT_EQ(w().statusLine(), "Parameter saved to file!");
    w().close();
    // One question came from the refused close and one from the overwrite. A third would mean that
    // the last close had asked.
    EXPECT_EQ(s_.dialogs.confirmTexts.size(), 2u);  // only the overwrite question
    EXPECT_FALSE(w().isVisible());
}

// Follows two edits through the whole round: GET replaces them, UNDO puts them back as unsent,
// SEND sends them, and a second GET reads them back from the sensor.
TEST_F(NothingLostTest, GetSaysWhichUnsentEditsItReplacedAndUndoPutsThemBack) {
    connect();
    // Column 7 is the tolerance. Table rows count from 1 and records from 0, so this cell is
    // rows[1].tolerance of SET0.
    const double sensorTolerance = table().cell(2, 7);
    const int sensorPower = power()->value();
    // Nothing unsent: GET says only what the flow says.
    control<QPushButton>(w(), "BTNGet")->click();
    // The last-command line carries the prefix \"GET: \"; the status line shows the same text
    // without it.
    EXPECT_EQ(lastCommand(), "GET: Teach-Table-Set0: Frame received! - Line Ok!");
    EXPECT_TRUE(undo()->isHidden());

    type(2, 7, "9");
    power()->setValue(sensorPower + 100);
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
    // The notice about replaced edits goes in front of the flow's own text, and only in this line;
    // the status line keeps its plain wording.
    EXPECT_EQ(lastCommand(),
              "GET replaced 2 unsent edits of SET0: LED POWER, TOL row 2 - UNDO puts them back; "
              "GET: Teach-Table-Set0: Frame received! - Line Ok!");
    EXPECT_EQ(table().cell(2, 7), sensorTolerance);
    EXPECT_EQ(power()->value(), sensorPower);
    // The panel now shows what the sensor sent, so nothing differs from the record and no mark is
    // left.
    EXPECT_EQ(marks().current().count(), 0);
    ASSERT_FALSE(undo()->isHidden());

    // A file dialog cancelled changes nothing, and the offer stands.
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    ASSERT_EQ(w().statusLine(), "Parameter not read from file!");
    ASSERT_FALSE(undo()->isHidden());

    // A cell typed after the GET is the user's latest word and stays.
    type(5, 2, "123");
    undo()->click();
    EXPECT_TRUE(undo()->isHidden());
    EXPECT_EQ(table().cell(2, 7), 9);
    EXPECT_EQ(power()->value(), sensorPower + 100);
    EXPECT_EQ(table().cell(5, 2), 123);
    EXPECT_TRUE(table().hasUnsentMark(2, 7));
    EXPECT_TRUE(marks().isMarked(PanelControl::SLIDEPower));
    // Three marks: the two edits put back, and the cell in row 5 typed in between.
    EXPECT_EQ(marks().current().count(), 3);
    EXPECT_EQ(lastCommand(), "UNDO: put back 2 unsent edits of SET0: LED POWER, TOL row 2");
    // The record stayed what the sensor sent: the edits are unsent again, and SEND sends them.
    EXPECT_EQ(s_.state.config.teachTable(0).rows[1].tolerance, sensorTolerance);
    // Sending and then reading again shows that the sensor itself holds the restored edits; the
    // panel's own values would not prove it.
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(marks().current().count(), 0);
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(table().cell(2, 7), 9);
    EXPECT_EQ(power()->value(), sensorPower + 100);
}

// The undo offer belongs to the panel as it was when GET replaced the edits, so it ends as soon as
// a set is shown anew.
TEST_F(NothingLostTest, AnotherSetOnThePanelEndsTheOffer) {
    connect();
    type(2, 7, "9");
    control<QPushButton>(w(), "BTNGet")->click();
    ASSERT_FALSE(undo()->isHidden());
    // This is the same SET0 again: showing a set ends the offer even when the set number does not
    // change.
    w().panel().showParameterSet(0);
    EXPECT_TRUE(undo()->isHidden());
}

// A parameter file replaces both sets although the panel shows one. The test therefore checks SET0
// through controls and marks, and SET1 through its record, after the reading and after the undo.
TEST_F(NothingLostTest, OpenFileMarksWhatDiffersFromTheSensorAndUndoGivesBothSetsBack) {
    connect();
    // A copy taken before the file is read; the live configuration is overwritten by it, so a
    // reference could not serve for the comparison after UNDO.
    const SensorConfiguration sensorSets = s_.state.config;
    const int sensorPower = power()->value();
    const std::string path = s_.dir.file("other.ini");
    testing::writeBytes(path,
                        "[PSET0]\r\nPower = 300\r\n\r\n[PSET1]\r\nPower = 400\r\n\r\n"
                        "[TEACH-VECTOR-SET0 1]\r\nTolerance = 33\r\n");
    threshold()->setValue(threshold()->value() + 7);
    // Read back from the control rather than computed, so the expectation holds even if the spin
    // box limits the value.
    const int editedThreshold = threshold()->value();
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    EXPECT_EQ(w().statusLine(), "Parameter read from file!");
    EXPECT_EQ(lastCommand(),
              "OPEN FILE replaced 1 unsent edit of SET0: THRESHOLD [%] - UNDO puts it back; "
              "OPEN FILE: Parameter read from file!");
    // What the file brought apart from the sensor is unsent; what it left alone is not.
    EXPECT_EQ(power()->value(), 300);
    EXPECT_TRUE(marks().isMarked(PanelControl::SLIDEPower));
    // The file's vector sections count from 0 and the table's rows from 1: [TEACH-VECTOR-SET0 1]
    // is row 2, and its Tolerance is column 7.
    EXPECT_TRUE(table().hasUnsentMark(2, 7));
    EXPECT_FALSE(marks().isMarked(PanelControl::NUMcorrthd));
    // The two are the power and the tolerance of SET0. SET1's new power of 400 is not counted
    // while SET0 is shown.
    EXPECT_EQ(marks().current().count(), 2);
    EXPECT_EQ(s_.state.config.paramSet(1).power, 400);

    undo()->click();
    EXPECT_EQ(power()->value(), sensorPower);
    EXPECT_EQ(threshold()->value(), editedThreshold);
    // The record's field is converted to the unit the cell shows, because cells hold display
    // values and records hold raw ones.
    EXPECT_EQ(table().cell(2, 7), cellFromField(sensorSets.teachTable(0).rows[1].tolerance, 7));
    EXPECT_EQ(s_.state.config.paramSet(1), sensorSets.paramSet(1));
    // Only the user's own edit is unsent again, as before the file was read.
    EXPECT_EQ(marks().current().count(), 1);
    EXPECT_TRUE(marks().isMarked(PanelControl::NUMcorrthd));
}

// Damaged text does not stop the reading: numbers too large for 16 bits are wrapped, an unreadable
// line is skipped, and the last-command line names both.
TEST_F(NothingLostTest, AHandEditedFileIsReadByTheFileFormatsRuleAndItsFaultsAreNamed) {
    connect();
    const std::string path = s_.dir.file("hand.ini");
    testing::writeBytes(path,
                        "[TEACH-VECTOR-SET0 0]\r\nTolerance = 70000\r\nAmplitude 2#57 ==\r\n\r\n"
                        "[PSET0]\r\nPower = 99999\r\n");
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    EXPECT_EQ(w().statusLine(), "Parameter read from file!");
    EXPECT_EQ(lastCommand(),
              "OPEN FILE: Parameter read from file! - [TEACH-VECTOR-SET0 0] Tolerance = 70000 "
              "taken as 4464; [PSET0] Power = 99999 taken as 34463; line 3 not read");
    EXPECT_EQ(table().cell(1, 7), 4464);
    EXPECT_TRUE(table().hasUnsentMark(1, 7));
    // Column 2 is the amplitude. Its line was not read, so the cell keeps the sensor's value and
    // gets no mark.
    EXPECT_FALSE(table().hasUnsentMark(1, 2));
    // The power is shown as the panel shows any set: brought into range.
    EXPECT_EQ(s_.state.config.paramSet(0).power, 1000);
    EXPECT_TRUE(marks().isMarked(PanelControl::SLIDEPower));
}

// RECONNECT on, VIDEO running: the sensor is stopped and started fresh, its RAM back to what
// its EEPROM holds.
class RestartedSensorTest : public ::testing::Test {
  protected:
    // The simulator is started before the window because its port is needed for the connection,
    // and again later for the restart.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        sim_ = startLoggingSimulator(firstLog_);
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        // Kept because the second simulator must listen on this same port for the window's
        // reconnect to reach it.
        port_ = sim_->tcpPort();
        s_.start();
        connectOverTcp(s_, port_);
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        // Held in a member so that it stays in force for the whole test and not only during
        // SetUp().
        guard_ = guardLoops(s_);
        w().showMainPage(MainPage::TeachTable);
    }
    MainWindow& w() { return s_.window(); }
    AcquisitionCommands& loops() { return w().acquisition(); }
    long taken() { return loops().redrawScheduler().cyclesTaken(); }
    TeachTableEditor& table() { return w().teachTable(); }
    // Rows and columns count from 1. The legend column is outside the data columns and is not
    // counted.
    int markedCellsInRow(int row) {
        int n = 0;
        for (int c = 1; c <= kTeachDataColumns; ++c) n += table().hasUnsentMark(row, c) ? 1 : 0;
        return n;
    }

    // Must stay the first member: the log paths below are built from its directory. The guard is
    // declared last and so is destroyed first, while the session still exists.
    WindowSession s_;
    std::string firstLog_ = s_.dir.file("first.log");
    std::string freshLog_ = s_.dir.file("fresh.log");
    std::unique_ptr<SimProcess> sim_;
    int port_ = 0;
    std::unique_ptr<WhenReady> guard_;
};

// Gives each byte as two upper-case digits and a space, so 0x55 0x01 becomes \"55 01 \" with a
// trailing space. The buffer of 4 holds these three characters and the terminating zero.
std::string hexOf(std::span<const std::uint8_t> bytes) {
    std::string hex;
    char two[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        hex += two;
    }
    return hex;
}

TEST_F(RestartedSensorTest,
       TheWindowSaysTheSensorLostItsTaughtRowsMarksThemAndOneSendRestoresThem) {
    // NUMrow counts from 0, so the rows taught here are the ones the window later calls 1, 2 and
    // 3.
    for (const int row : {0, 1, 2}) {
        control<QSpinBox>(w(), "NUMrow")->setValue(row);
        control<QPushButton>(w(), "ButtonTeach")->click();
        ASSERT_EQ(w().statusLine(), "TEACH new spectrum ... -> Ok!");
    }
    const TeachTable taught = s_.state.config.teachTable(0);
    const TeachTableCells taughtCells = table().cells();
    // The taught rows must differ from the initial data. A row equal to it would look the same
    // after the restart, and there would be no loss to notice.
    SensorConfiguration fresh;
    initParameterData(fresh);
    for (const int row : {0, 1, 2}) ASSERT_FALSE(taught.rows[row] == fresh.teachTable(0).rows[row]);
    // The user's own edit, not sent.
    QSpinBox* threshold = control<QSpinBox>(w(), "NUMcorrthd");
    threshold->setValue(threshold->value() + 5);
    const int edited = threshold->value();

    QCheckBox* reconnect = control<QCheckBox>(w(), "CHECKreconnect");
    // Clicks near the left edge, where the check indicator is; the centre of a wide check box can
    // lie outside the part that reacts to the mouse.
    QTest::mouseClick(reconnect, Qt::LeftButton, {}, QPoint(8, reconnect->height() / 2));
    ASSERT_TRUE(loops().reconnect().enabled());
    long takenAtLoss = 0;
    // Both watchers are set up before the VIDEO click, since the loop can run inside that click
    // and later lines would come too late. The first waits for 3 cycles, so the sensor is lost
    // from a running loop.
    const WhenReady restart([this] { return taken() >= 3; },
                            [&] {
                                takenAtLoss = taken();
                                // The old process ends first, so that its port is free for the new
                                // one. The new one writes its own log, which therefore holds only
                                // requests made after the restart.
                                sim_->terminate();
                                sim_ = std::make_unique<SimProcess>(std::vector<std::string>{
                                    "--tcp", std::to_string(port_), "--log", freshLog_});
                                ASSERT_TRUE(sim_->ready());
                            });
    // Stops the loop only after 3 more cycles than at the loss, which shows that images come from
    // the new process and not just that the link is back.
    const WhenReady stop(
        [&] { return restart.done() && loops().videoLoopActive() && taken() >= takenAtLoss + 3; },
        [&] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(waitFor([&] { return stop.done() && !loops().videoLoopActive(); }, 15000));

    const QString said = QStringLiteral(
        "the sensor came back without what it held (restarted?): SET0 teach rows 1, 2, 3 - "
        "marked as unsent, SEND puts each set back");
    EXPECT_EQ(control<QLineEdit>(w(), "STRINGlastCommand")->text(),
              QStringLiteral("RECONNECT: ") + said);
    QListWidget* events = control<QListWidget>(w(), "LISTlinkEvents");
    ASSERT_GE(events->count(), 1);
    EXPECT_TRUE(
        events->item(events->count() - 1)->text().endsWith(QStringLiteral("sensor 1234: ") + said))
        << events->item(events->count() - 1)->text().toStdString();
    // The specified texts keep to their controls.
    EXPECT_FALSE(connectionLog(w()).contains(QStringLiteral("restarted")));
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");

    // The panel and the records still hold the taught rows; what the sensor lost is marked.
    EXPECT_EQ(s_.state.config.teachTable(0), taught);
    EXPECT_EQ(table().cells(), taughtCells);
    // Only some mark is required, not a fixed number: how many cells differ depends on what the
    // teaching recorded.
    for (const int row : {1, 2, 3}) EXPECT_GT(markedCellsInRow(row), 0) << "row " << row;
    for (int row = 4; row <= kTeachRows; ++row) EXPECT_EQ(markedCellsInRow(row), 0) << row;
    // The user's own edit is neither overwritten by the reconnect nor mixed up with the rows the
    // sensor lost.
    EXPECT_EQ(threshold->value(), edited);
    EXPECT_TRUE(w().panel().unsentEdits().isMarked(PanelControl::NUMcorrthd));
    // Nothing was sent on the window's own.
    for (const LoggedRequest& request : testing::loggedOrdersAndArguments(freshLog_))
        EXPECT_NE(request.order, 0x01);

    // One SEND clears the marks of both kinds: the lost teach rows and the user's own threshold.
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Transmission successful [SET0] - Line Ok!");
    EXPECT_EQ(w().panel().unsentEdits().current().count(), 0);
    TeachTable sent = taught;
    const std::string tableHex = hexOf(bytesOf(sent));
    // Looks for one request that starts with the given bytes and holds the whole taught table. A
    // space is added to the line because hexOf() ends its text with one, and the match would
    // otherwise fail for a table at the end of the line.
    bool tableOnTheWire = false;
    for (const std::string& line : testing::loggedRequests(freshLog_))
        if (line.rfind("55 01 02 00 ", 0) == 0 && (line + " ").find(tableHex) != std::string::npos)
            tableOnTheWire = true;
    EXPECT_TRUE(tableOnTheWire);
}

}  // namespace
}  // namespace kavrel::test
