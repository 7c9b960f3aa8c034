/*
 * Drives the compare dialog of a running main window through its named buttons and checks the
 * cells, headers, bold rows and message texts that result. The base fixture starts a session
 * without a simulator, and its helpers turn table contents into plain values. The derived fixture
 * first starts a simulator that logs requests and then connects, so its tests can also check what
 * went over the wire. A test opens the dialog, loads a column from RAM, EEPROM or a file, and
 * checks it against the panel column. Refusals are provoked from timers or callbacks that run
 * while another button's click has not yet returned.
 */
#include "window/panel/compare_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <fstream>

#include "core/config/parameter_file.h"
#include "core/protocol/orders.h"
#include "link/link.h"
#include "window/panel/parameter_panel.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Column numbers of both set tables, from left to right. They must match the order the dialog lays
// its columns out in, because cells and headers are fetched by index.
constexpr int kField = 0;
constexpr int kPanel = 1;
constexpr int kRam = 2;
constexpr int kEeprom = 3;
constexpr int kFile = 4;

class CompareTest : public ::testing::Test {
  protected:
    // The configuration has to be on disk before start(), because start-up reads it.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    MainWindow& w() { return s_.window(); }
    // This is the panel's own field, not a cell of the dialog; setting it plays the part of a
    // user's edit that has not been sent.
    QSpinBox* threshold() { return control<QSpinBox>(w(), "NUMcorrthd"); }
    // The fatal check leaves just this helper, so with a missing button the null pointer is not
    // used, but the calling test runs on with the failure recorded.
    void click(const char* name) {
        QPushButton* button = s_.control<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    void openCompare() {
        click("BTNCompare");
        ASSERT_NE(w().compare().dialog(), nullptr);
        ASSERT_TRUE(w().compare().dialog()->isVisible());
    }
    QTableWidget* table(int set) {
        return s_.control<QTableWidget>(set == 0 ? "TABLEcompareSet0" : "TABLEcompareSet1");
    }
    // The first row whose name matches exactly wins. ASSERT cannot be used in a function that
    // returns a value, so a missing field is recorded as a failure and row 0 is returned, which
    // leaves cell() a row to read from.
    int rowOf(int set, const QString& field) {
        QTableWidget* t = table(set);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, kField)->text() == field) return r;
        ADD_FAILURE() << "no row " << field.toStdString();
        return 0;
    }
    // The item is dereferenced without a check, so a column without data must still hold an item;
    // its text is then expected to be empty.
    QString cell(int set, const QString& field, int column) {
        return table(set)->item(rowOf(set, field), column)->text();
    }
    // The rows the user sees marked as differing: a bold field name.
    std::vector<std::string> markedFields(int set) {
        // Names are collected from top to bottom, so expected lists must follow the table's order.
        // Hidden rows count too, since the font alone decides.
        std::vector<std::string> fields;
        QTableWidget* t = table(set);
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, kField)->font().bold())
                fields.push_back(t->item(r, kField)->text().toStdString());
        return fields;
    }
    using Fields = std::vector<std::string>;
    // Both sets as the panel column shows them, which is what Send would send.
    SensorConfiguration panelColumn() {
        // The result is a copy, so a test can alter it and save it as a file without changing the
        // dialog's own column.
        return w().compare().sources().content(CompareSource::Panel).config;
    }
    // A column without data carries its state on a second header line, as in "Sensor RAM\n(not
    // read)"; a loaded one has the name alone.
    QString header(int set, int column) { return table(set)->horizontalHeaderItem(column)->text(); }
    QString tabText(int set) { return s_.control<QTabWidget>("TABcompareSets")->tabText(set); }
    // Saving through the program's own writer gives a file its reader accepts. The check is
    // non-fatal because the path has to be returned in any case.
    std::string writeParameterFile(const char* name, const SensorConfiguration& config) {
        const std::string path = s_.dir.file(name);
        EXPECT_TRUE(saveParameterFile(path, config).ok());
        return path;
    }

    // Being in the base, the session exists before any SetUp body runs, which lets the derived
    // fixture use its directory before the window is started.
    WindowSession s_;
};

TEST_F(CompareTest, PanelColumnIsWhatSendWouldSendAndReadingItChangesNoRecord) {
    threshold()->setValue(threshold()->value() + 7);
    const int edited = threshold()->value();
    // The copy is taken after the edit and before the dialog opens, so a record changed by the
    // opening would show up as a difference.
    const SensorConfiguration before = s_.state.config;
    openCompare();
    EXPECT_EQ(s_.state.config, before);
    EXPECT_EQ(threshold()->value(), edited);
    EXPECT_EQ(cell(0, "Corr-Threshold", kPanel), QString::number(edited));
    // The edit was made in the fields of SET0, so the SET1 column must still show what the
    // program's record holds.
    EXPECT_EQ(cell(1, "Corr-Threshold", kPanel),
              QString::number(s_.state.config.paramSet(1).corrThreshold));
    EXPECT_EQ(header(0, kRam), "Sensor RAM\n(not read)");
    // With the panel as the sole loaded column there is nothing to differ from: no row is bold,
    // the tab has no count and RAM cannot be taken.
    EXPECT_TRUE(markedFields(0).empty());
    EXPECT_EQ(tabText(0), "SET0");
    EXPECT_FALSE(s_.control<QPushButton>("BTNcompareTakeRam")->isEnabled());

    // Edits made while the dialog is open show when the panel is read again.
    threshold()->setValue(edited + 1);
    click("BTNcompareReadPanel");
    EXPECT_EQ(cell(0, "Corr-Threshold", kPanel), QString::number(edited + 1));
    EXPECT_EQ(s_.state.config, before);
}

TEST_F(CompareTest, FileColumnShowsWhatTheFileHoldsAndTakesOnlyThat) {
    // Start values are shown as they are; a taken set is normalised when it is shown, as after
    // a Get, so start from a shown set.
    w().panel().showParameterSet(0);
    openCompare();
    SensorConfiguration fileConfig = panelColumn();
    // One change goes into each set, so each table must mark exactly one row and a mix-up of the
    // sets would be noticed.
    fileConfig.paramSet(1).calcMode = 7;
    // Rows are indexed from 0 but labelled from 1, so rows[2] appears as "Teach row 3".
    fileConfig.teachTable(0).rows[2].tolerance = 33;
    const std::string path = writeParameterFile("other.ini", fileConfig);

    // This is compared at the very end, after a good read, a take and two failed reads.
    const QString statusBefore = w().statusLine();
    // The answer is queued before the click because the file dialog is asked for while the click
    // is being handled.
    s_.dialogs.fileAnswers.push_back({1, path});
    click("BTNcompareFile");
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(s_.dialogs.fileRequests[0].title, "KAVREL-Series Parameter-File");
    EXPECT_FALSE(s_.dialogs.fileRequests[0].forSaving);
    EXPECT_EQ(header(0, kFile), "File other.ini");
    EXPECT_EQ(markedFields(0), Fields{"Teach row 3: Tolerance"});
    EXPECT_EQ(markedFields(1), Fields{"Calc-Mode"});
    EXPECT_EQ(cell(1, "Calc-Mode", kFile), "7");
    // The tab counts the marked rows of its set: one bold row gives "SET1 - 1 differ", while no
    // bold row leaves the plain name.
    EXPECT_EQ(tabText(1), "SET1 - 1 differ");
    EXPECT_EQ(lastCommandLine(w()), "File other.ini read for comparing - the panel is unchanged");
    // The record must not hold 7 yet, otherwise the check after taking the file would prove
    // nothing.
    EXPECT_NE(s_.state.config.paramSet(1).calcMode, 7);

    click("BTNcompareTakeFile");
    EXPECT_EQ(s_.state.config.paramSet(1).calcMode, 7);
    EXPECT_EQ(s_.state.config.teachTable(0).rows[2].tolerance, 33);
    EXPECT_EQ(lastCommandLine(w()), "File other.ini taken into the panel - not yet sent");
    // After the take the panel equals the file, so both lists must be empty again.
    EXPECT_EQ(markedFields(0), Fields{});
    EXPECT_EQ(markedFields(1), Fields{});

    // A file of another program is refused; the column shows nothing and cannot be taken.
    const std::string foreign = s_.dir.file("foreign.ini");
    { std::ofstream(foreign) << "[Window]\nwidth = 3\n"; }
    s_.dialogs.fileAnswers.push_back({1, foreign});
    click("BTNcompareFile");
    EXPECT_TRUE(lastCommandLine(w()).startsWith("Not a KAVREL parameter file"));
    EXPECT_EQ(header(0, kFile), "File foreign.ini\n(failed)");
    // The values of other.ini must be gone: a failed read empties the column instead of leaving
    // the earlier file's data under a new name.
    EXPECT_EQ(cell(0, "Power", kFile), "");
    EXPECT_FALSE(s_.control<QPushButton>("BTNcompareTakeFile")->isEnabled());

    // This file is never created, so the message must differ from the one for a readable file with
    // foreign contents.
    s_.dialogs.fileAnswers.push_back({1, s_.dir.file("missing.ini")});
    click("BTNcompareFile");
    EXPECT_TRUE(lastCommandLine(w()).startsWith("Parameter file not read"));
    // The dialog's texts are its own: the status line keeps what the sensor's transfers said.
    EXPECT_EQ(w().statusLine(), statusBefore);
}

TEST_F(CompareTest, OnlyDifferingRowsHidesTheEqualOnes) {
    openCompare();
    SensorConfiguration fileConfig = panelColumn();
    // The sum of a 16-bit value and 1 is an int, hence the cast back to the field's type.
    fileConfig.paramSet(0).power = static_cast<std::uint16_t>(fileConfig.paramSet(0).power + 1);
    fileConfig.teachTable(0).rows[20].amplitude = 999;
    const std::string path = writeParameterFile("two.ini", fileConfig);
    s_.dialogs.fileAnswers.push_back({1, path});
    click("BTNcompareFile");
    s_.control<QCheckBox>("CHKcompareOnlyDiffering")->click();
    QTableWidget* t = table(0);
    Fields shown;
    for (int r = 0; r < t->rowCount(); ++r)
        if (!t->isRowHidden(r)) shown.push_back(t->item(r, kField)->text().toStdString());
    // Hidden rows stay in the table, so the loop has to ask for each row's state; the row count
    // would not change. rows[20] is labelled "Teach row 21".
    EXPECT_EQ(shown, (Fields{"Power", "Teach row 21: Amplitude"}));
    s_.control<QCheckBox>("CHKcompareOnlyDiffering")->click();
    // Calc-Mode is equal in both columns, so it was hidden until the second click cleared the box.
    EXPECT_FALSE(t->isRowHidden(rowOf(0, "Calc-Mode")));
}

TEST_F(CompareTest, AFailedSensorReadShowsNothingAndSaysWhy) {
    openCompare();
    // This fixture starts no simulator, so the read has no sensor to answer it.
    click("BTNcompareReadRam");
    EXPECT_EQ(header(0, kRam), "Sensor RAM\n(failed)");
    EXPECT_EQ(cell(0, "Power", kRam), "");
    // The text after the prefix gives the cause, which is not pinned here but printed if the check
    // fails.
    EXPECT_TRUE(lastCommandLine(w()).startsWith("Sensor RAM not read: "))
        << lastCommandLine(w()).toStdString();
    EXPECT_FALSE(s_.control<QPushButton>("BTNcompareTakeRam")->isEnabled());
}

// Adds a connected simulator with a request log. Its members are destroyed before the session in
// the base, so the simulator goes first.
class CompareWithSensorTest : public CompareTest {
  protected:
    // The simulator comes first because connecting needs its port, and the window must be running
    // before connectOverTcp. A fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        logPath_ = s_.dir.file("requests.log");
        sim_ = startLoggingSimulator(logPath_);
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        CompareTest::SetUp();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }
    // The order byte of every request the simulator received, in arrival order.
    std::vector<int> ordersOnWire() const { return loggedOrders(logPath_); }
    // Gives the orders logged after the first `count`: with six in the log and a count of 2, the
    // last four. A count beyond the log's size is cut to the size, which yields an empty list
    // instead of an iterator past the end.
    std::vector<int> ordersSince(std::size_t count) const {
        const std::vector<int> all = ordersOnWire();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    std::string logPath_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
};

TEST_F(CompareWithSensorTest, AFieldChangedInThePanelButNotSentIsMarked) {
    const int sent = threshold()->value();
    threshold()->setValue(sent + 5);
    const SensorConfiguration before = s_.state.config;
    openCompare();
    // Counted after the dialog has opened, so that the list below holds the orders of this read
    // and nothing from connecting.
    const std::size_t wireBefore = ordersOnWire().size();
    click("BTNcompareReadRam");
    EXPECT_EQ(lastCommandLine(w()), "Sensor RAM read for comparing - the panel is unchanged");
    // The whole list is compared, so a single order of another kind, such as one that writes,
    // would fail the test.
    EXPECT_EQ(ordersSince(wireBefore),
              (std::vector<int>{ORDER_GET_RAM, ORDER_GET_RAM, ORDER_GET_RAM, ORDER_GET_RAM}));
    EXPECT_EQ(header(0, kRam), "Sensor RAM");
    // RAM still has the old threshold and the panel has one 5 higher, so this row differs while
    // all other fields agree.
    EXPECT_EQ(markedFields(0), Fields{"Corr-Threshold"});
    EXPECT_TRUE(markedFields(1).empty());
    EXPECT_EQ(cell(0, "Corr-Threshold", kPanel), QString::number(sent + 5));
    EXPECT_EQ(cell(0, "Corr-Threshold", kRam), QString::number(sent));
    EXPECT_EQ(s_.state.config, before);
    EXPECT_EQ(threshold()->value(), sent + 5);
}

TEST_F(CompareWithSensorTest, TakingEepromReplacesBothSetsInThePanelAndSendsNothing) {
    // RAM gets a new threshold in SET0; the EEPROM keeps the old one.
    const int stored = threshold()->value();
    threshold()->setValue(stored + 9);
    control<QPushButton>(w(), "BTNSend")->click();
    // Fatal, because the rest relies on RAM now holding a threshold the EEPROM does not have.
    ASSERT_EQ(w().statusLine(), "Transmission successful [SET0] - Line Ok!");
    s_.state.config.paramSet(1).power = 321;  // held by the program only
    openCompare();
    click("BTNcompareReadRam");
    click("BTNcompareReadEeprom");
    EXPECT_EQ(header(0, kEeprom), "Sensor EEPROM");
    EXPECT_EQ(cell(0, "Corr-Threshold", kRam), QString::number(stored + 9));
    EXPECT_EQ(cell(0, "Corr-Threshold", kEeprom), QString::number(stored));
    // A row is marked when the loaded columns do not all agree. Panel and RAM both hold stored + 9
    // here, and the EEPROM's old value is what makes the row bold.
    EXPECT_EQ(markedFields(0), Fields{"Corr-Threshold"});
    EXPECT_EQ(markedFields(1), Fields{"Power"});

    // Taken after both reads, so that any order counted from here on comes from the take.
    const std::size_t wireBefore = ordersOnWire().size();
    click("BTNcompareTakeEeprom");
    EXPECT_EQ(lastCommandLine(w()), "Sensor EEPROM taken into the panel - not yet sent");
    EXPECT_TRUE(ordersSince(wireBefore).empty());
    EXPECT_EQ(threshold()->value(), stored);
    EXPECT_EQ(s_.state.config.paramSet(0).corrThreshold, stored);
    // SET1 must be replaced as well, although the panel's fields show SET0.
    EXPECT_NE(s_.state.config.paramSet(1).power, 321);
    EXPECT_EQ(cell(1, "Power", kPanel), cell(1, "Power", kEeprom));
    // Only RAM now differs from the panel.
    EXPECT_EQ(cell(0, "Corr-Threshold", kPanel), QString::number(stored));
    // The row is still bold, but for the opposite reason: panel and EEPROM hold the stored value
    // and RAM is 9 higher. Power agrees in all columns again.
    EXPECT_EQ(markedFields(0), Fields{"Corr-Threshold"});
    EXPECT_TRUE(markedFields(1).empty());
}

// While a GET waits for its late reply, reading or taking is refused: the dialog's label shows
// why, the last-command line names what was refused, and the status line stays the GET's.
TEST_F(CompareWithSensorTest, ReadingAndTakingAreRefusedWhileATransferWaits) {
    openCompare();
    click("BTNcompareReadEeprom");
    // The EEPROM column must be loaded, or pressing its take button would not reach the refusal.
    ASSERT_TRUE(w().compare().sources().present(CompareSource::SensorEeprom));
    s_.state.config.paramSet(1).power = 321;  // held by the program only
    // Holding the reply back keeps the GET's exchange open long enough for the presses below.
    sim_->control("fault late-reply=800");
    struct Press {
        const char* button;
        std::string said;
    };
    const std::string busy = kLinkBusyText;
    const std::vector<Press> presses = {
        {"BTNcompareReadRam", "Read RAM refused: " + busy},
        {"BTNcompareTakeEeprom", "Take Sensor EEPROM refused: " + busy}};
    // The callback only gathers results, as it runs inside the GET button's click; they are judged
    // once that click has returned.
    std::vector<std::string> said;
    std::vector<std::string> label;
    QString statusBefore;
    QString statusAfter;
    std::size_t wireBefore = 0;
    std::size_t wireAfter = 0;
    // This must exist before GET is clicked: the click returns after the exchange is over, which
    // would be too late to catch it.
    const WhenReady whileWaiting(
        [this] { return w().link().exchangeInProgress(); },
        [&] {
            statusBefore = w().statusLine();
            wireBefore = ordersOnWire().size();
            for (const Press& p : presses) {
                click(p.button);
                // Both texts are copied right after the press, since the next press overwrites
                // them.
                said.push_back(lastCommandLine(w()).toStdString());
                label.push_back(s_.control<QLabel>("TEXTcompareStatus")->text().toStdString());
            }
            statusAfter = w().statusLine();
            wireAfter = ordersOnWire().size();
        });
    control<QPushButton>(w(), "BTNGet")->click();
    // Fatal, because without the callback both vectors would be empty and the loop would index
    // past their ends.
    ASSERT_TRUE(whileWaiting.done());
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(said[i], presses[i].said);
        EXPECT_EQ(label[i], busy) << presses[i].button;
    }
    EXPECT_EQ(statusAfter, statusBefore);
    EXPECT_EQ(wireAfter, wireBefore);
    EXPECT_EQ(header(0, kRam), "Sensor RAM\n(not read)");
    EXPECT_EQ(s_.state.config.paramSet(1).power, 321) << "the EEPROM's sets were taken";
}

TEST_F(CompareWithSensorTest, ReadingRefusesWhileRunModeRuns) {
    openCompare();
    QString refusal;
    // Starts as true, so the check fails if the timer never got to look during the loop.
    bool eepromShownDuringLoop = true;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (s_.state.loopState != kLoopRunning) return;
        // Stopped first, so that this handler is not entered again while the clicks below are
        // handled.
        watch.stop();
        click("BTNcompareReadEeprom");
        refusal = s_.control<QLabel>("TEXTcompareStatus")->text();
        eepromShownDuringLoop = w().compare().sources().present(CompareSource::SensorEeprom);
        // Ends the loop, which lets the click on BTNRun below return.
        control<QPushButton>(w(), "BTNStop")->click();
    });
    watch.start();
    QTimer guard;
    guard.setSingleShot(true);
    // A way out if the watch never ends the loop: after 60 seconds the state is set to idle, so
    // the test fails on the empty refusal instead of hanging.
    QObject::connect(&guard, &QTimer::timeout, [this] { s_.state.loopState = kLoopIdle; });
    guard.start(60000);
    control<QPushButton>(w(), "BTNRun")->click();
    EXPECT_EQ(refusal, "Sensor not read: stop RUN / VIDEO first!");
    EXPECT_FALSE(eepromShownDuringLoop);
    EXPECT_EQ(header(0, kEeprom), "Sensor EEPROM\n(not read)");

    // Stopped, the same button reads.
    click("BTNcompareReadEeprom");
    EXPECT_EQ(header(0, kEeprom), "Sensor EEPROM");
}

}  // namespace
}  // namespace kavrel::test
