/*
 * Drives the parameter commands SEND, GET, RESET, OPEN FILE and SAVE FILE through the window's own
 * buttons and checks what reaches the records, the panel, a file or the sensor. SEND and GET
 * follow the chosen target: RAM, EEPROM or file. File dialogs are answered from queues in the
 * session, so an answer must be queued before the click that uses it, and each request is recorded
 * for later checks. The tests with a sensor run a simulator and connect to it over TCP. Outcomes
 * are read from the status line, the last command line and the shared AppState.
 */
#include "window/transfer_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/config/byte_view.h"
#include "core/ini/ini_file.h"
#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "window/panel/parameter_panel.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class TransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    MainWindow& w() { return s_.window(); }
    // The box shows the edited value, while config.paramSet() holds the record. Many tests set the
    // two apart on purpose to see which one a command reads or writes.
    QSpinBox* threshold() { return control<QSpinBox>(w(), "NUMcorrthd"); }

    WindowSession s_;
};

TEST_F(TransferTest, TargetRadiosActAsOneGroupThatFallsBackToRam) {
    control<QRadioButton>(w(), "RBTFile")->click();
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::File);
    EXPECT_FALSE(control<QRadioButton>(w(), "RBTRam")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w(), "RBTEeprom")->isChecked());
    control<QRadioButton>(w(), "RBTEeprom")->click();
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Eeprom);
    EXPECT_FALSE(control<QRadioButton>(w(), "RBTFile")->isChecked());
    // A second click on the checked EEPROM button unchecks it, and the target falls back to RAM.
    control<QRadioButton>(w(), "RBTEeprom")->click();
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Ram);
    EXPECT_TRUE(control<QRadioButton>(w(), "RBTRam")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w(), "RBTEeprom")->isChecked());
    // RAM is the fallback itself, so clicking it again leaves it checked; there is no state
    // without a target.
    control<QRadioButton>(w(), "RBTRam")->click();
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Ram);
    EXPECT_TRUE(control<QRadioButton>(w(), "RBTRam")->isChecked());
}

TEST_F(TransferTest, SetSwitchShowsTheOtherSetWithSet0sTriggerMode) {
    // The three values tell what is copied and what is kept: after the switch SET1 has SET0's
    // trigger mode 3 instead of its own 0, but still its own threshold 42.
    s_.state.config.paramSet(0).extTriggerMode = 3;
    s_.state.config.paramSet(1).extTriggerMode = 0;
    s_.state.config.paramSet(1).corrThreshold = 42;
    control<QSlider>(w(), "BINSWpset")->setValue(1);
    EXPECT_EQ(s_.state.currentSet, 1);
    EXPECT_EQ(s_.state.config.paramSet(1).extTriggerMode, 3);
    EXPECT_EQ(threshold()->value(), 42);
    EXPECT_EQ(control<QLabel>(w(), "TEXTsetLabel")->text(), "PARA-SET1");
    // TEXTsetName exists on more than one page, so the page name is needed to pick the label.
    EXPECT_EQ(control<QLabel>(w(), "PagePa1", "TEXTsetName")->text(), "PARA-SET1");
    control<QSlider>(w(), "BINSWpset")->setValue(0);
    EXPECT_EQ(s_.state.currentSet, 0);
    EXPECT_EQ(control<QLabel>(w(), "PageTeach", "TEXTsetName")->text(), "PARA-SET0");
}

TEST_F(TransferTest, SendToFileAsksTheUserAndNeverOverwritesWithoutConfirm) {
    const std::string path = s_.dir.file("para.ini");
    control<QRadioButton>(w(), "RBTFile")->click();
    threshold()->setValue(55);

    // The number is the dialog's result: in these tests 0 goes with an empty path, 1 with a path
    // that exists and 2 with one that does not exist yet. With 2 no overwrite question is
    // answered, so confirmAnswers stays empty here.
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saved to file!");
    // The 55 was only typed into the panel; saving to a file takes it into the record just as a
    // send to the sensor would.
    EXPECT_EQ(s_.state.config.paramSet(0).corrThreshold, 55);
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 1u);
    const FileRequest& asked = s_.dialogs.fileRequests[0];
    EXPECT_EQ(asked.directory, QDir::homePath().toStdString());
    EXPECT_EQ(asked.defaultName, "KAVRELpara.ini");
    EXPECT_EQ(asked.filter, "*.ini");
    EXPECT_EQ(asked.title, "KAVREL-Series Parameter-File");
    EXPECT_TRUE(asked.forSaving);
    const std::string saved = s_.readFile(path);
    EXPECT_NE(saved.find("Corr-Threshold = 55"), std::string::npos);

    threshold()->setValue(66);
    s_.dialogs.fileAnswers.push_back({1, path});
    // Declining must leave the file byte for byte as it was, which the comparison with the earlier
    // content shows.
    s_.dialogs.confirmAnswers.push_back(false);
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter not saved to file!");
    EXPECT_EQ(s_.dialogs.confirmTexts.back(), "Parameter-File already exists - overwrite ?");
    EXPECT_EQ(s_.readFile(path), saved);

    // The 66 is not typed again: the declined save has left the edit in the panel, and the
    // confirmed one writes it.
    s_.dialogs.fileAnswers.push_back({1, path});
    s_.dialogs.confirmAnswers.push_back(true);
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saved to file!");
    EXPECT_NE(s_.readFile(path).find("Corr-Threshold = 66"), std::string::npos);

    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saving to file failed!");

    // The folder does not exist and is not created, so the write itself fails. The status line
    // reads the same as after a cancelled dialog; the last command line gives the reason.
    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("missing-dir/para.ini")});
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saving to file failed!");
    EXPECT_TRUE(lastCommandLine(w()).startsWith("SEND failed: Parameter file not saved"))
        << lastCommandLine(w()).toStdString();
}

TEST_F(TransferTest, GetFromFileReadsBothSetsAndRefusesForeignOrUnreadableFiles) {
    const std::string path = s_.dir.file("para.ini");
    control<QRadioButton>(w(), "RBTFile")->click();
    threshold()->setValue(55);
    // The panel shows SET0, so the value for SET1 goes straight into its record. The file has to
    // carry both sets.
    s_.state.config.paramSet(1).corrThreshold = 77;
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(w().statusLine(), "Parameter saved to file!");

    // Records and panel are all set to other values first, so 55 and 77 can only come back from
    // the file.
    s_.state.config.paramSet(0).corrThreshold = 3;
    s_.state.config.paramSet(1).corrThreshold = 4;
    threshold()->setValue(3);
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Parameter read from file!");
    EXPECT_EQ(s_.state.config.paramSet(0).corrThreshold, 55);
    EXPECT_EQ(s_.state.config.paramSet(1).corrThreshold, 77);
    EXPECT_EQ(threshold()->value(), 55);

    // One copy serves the three refusals that follow: a cancelled dialog, a foreign file and a
    // directory. The comparison at the end shows that none of them changed either set, not even in
    // part.
    const SensorConfiguration before = s_.state.config;
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Parameter not read from file!");

    // The foreign file is well-formed INI and even has a section named PSET9, so readable syntax
    // alone must not be enough to accept it.
    const std::string foreign = s_.dir.file("other.ini");
    std::filesystem::create_directory(s_.dir.file("a-directory"));
    { std::ofstream(foreign) << "[Window]\nwidth = 3\n[PSET9]\nPower = 1\n"; }
    s_.dialogs.fileAnswers.push_back({1, foreign});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Parameter not read from file!");
    EXPECT_TRUE(lastCommandLine(w()).startsWith("GET failed: Not a KAVREL parameter file"))
        << lastCommandLine(w()).toStdString();

    // A directory exists but has no content to read, so the refusal is "not read" and differs from
    // that of a readable file of the wrong kind.
    s_.dialogs.fileAnswers.push_back({1, s_.dir.file("a-directory")});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Parameter not read from file!");
    EXPECT_TRUE(lastCommandLine(w()).startsWith("GET failed: Parameter file not read"))
        << lastCommandLine(w()).toStdString();
    EXPECT_EQ(s_.state.config, before);
    EXPECT_EQ(threshold()->value(), 55);
}

TEST_F(TransferTest, ChoosingSet1WithAnUnsentMode3SaysWhyTheSwitchNowSitsDimmed) {
    QSlider* setSwitch = control<QSlider>(w(), "BINSWpset");
    QComboBox* triggerMode = control<QComboBox>(w(), "DROP_TrigMode");
    // Taken with the switch at position 0. The later comparison moves it back to 0 first, because
    // another handle position alone would make the pictures differ.
    const QImage enabledLook = setSwitch->grab().toImage();
    // The record of SET0 holds trigger mode 0, as the sensor sent it.
    choose(triggerMode, 3);
    // The second unsent edit beside the trigger mode, hence "2 unsent edits" in the message. The
    // switch is still enabled, since the record holds mode 0 and the chosen mode 3 is only in the
    // panel.
    threshold()->setValue(55);
    ASSERT_TRUE(setSwitch->isEnabled());
    QTest::keyClick(setSwitch, Qt::Key_Right);

    EXPECT_EQ(s_.state.currentSet, 1);
    // The panel now shows the records: mode 3 was never sent, so SET1 gets SET0's stored 0 and the
    // chosen 3 is gone. With mode 0 shown, the switch is disabled.
    EXPECT_EQ(ringValue(triggerMode), 0);
    EXPECT_FALSE(setSwitch->isEnabled());
    EXPECT_FALSE(w().statusLine().contains("dropped"));
    EXPECT_EQ(lastCommandLine(w()),
              "2 unsent edits dropped, among them EXT-IN0 TRIG-MODE = MODE 3. Send MODE 3 to the "
              "sensor before choosing SET1; pick another trigger mode to get back to SET0.");
    // Dimmed looks dimmed: the switch is drawn otherwise than when it could be moved.
    setSwitch->setValue(0);
    EXPECT_NE(setSwitch->grab().toImage(), enabledLook);
    // setValue() also works on a disabled slider, where keys and mouse do not.
    setSwitch->setValue(1);
    EXPECT_TRUE(setSwitch->toolTip().contains("MODE 3")) << setSwitch->toolTip().toStdString();

    // The way back the note names.
    choose(triggerMode, 1);
    EXPECT_EQ(s_.state.currentSet, 0);
    EXPECT_EQ(setSwitch->value(), 0);
    EXPECT_EQ(control<QLabel>(w(), "TEXTsetLabel")->text(), "PARA-SET0");
}

TEST_F(TransferTest, OpenAndSaveFileWorkWithoutASensorWhateverTheTarget) {
    QLineEdit* last = control<QLineEdit>(w(), "STRINGlastCommand");
    const auto lastColour = [last] { return last->palette().color(QPalette::Text); };
    // Premise of the test: no serial port is open and nothing has been connected over TCP.
    ASSERT_NE(s_.state.comOpenResult, 1);
    const std::string path = s_.dir.file("offline.ini");
    threshold()->setValue(55);
    s_.state.config.paramSet(1).corrThreshold = 77;
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w(), "CBTNSaveFile")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saved to file!");
    EXPECT_EQ(last->text(), "SAVE FILE: Parameter saved to file!");
    // SAVE FILE goes to the file without touching the chosen target, so a later SEND still goes to
    // RAM.
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Ram);
    EXPECT_TRUE(s_.dialogs.fileRequests.back().forSaving);

    // Written directly into the record, so it is not an unsent edit. Only the threshold typed next
    // counts, which is why the message speaks of 1 edit of SET0.
    s_.state.config.paramSet(1).corrThreshold = 4;
    threshold()->setValue(3);
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    EXPECT_EQ(w().statusLine(), "Parameter read from file!");
    // The typed 3 was an unsent edit the file replaced.
    EXPECT_EQ(last->text(),
              "OPEN FILE replaced 1 unsent edit of SET0: THRESHOLD [%] - UNDO puts it back; "
              "OPEN FILE: Parameter read from file!");
    EXPECT_EQ(threshold()->value(), 55);
    EXPECT_EQ(s_.state.config.paramSet(1).corrThreshold, 77);
    EXPECT_EQ(lastColour(), QColor(Qt::black));

    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    EXPECT_EQ(last->text(), "OPEN FILE failed: Parameter not read from file!");
    // The colour separates the outcomes: black after the successful open above, red after the
    // cancelled one.
    EXPECT_EQ(lastColour(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(threshold()->value(), 55);
}

TEST_F(TransferTest, CommandsRaiseRequestFlagsWhileALoopRuns) {
    // Only the state says that a loop runs; none has been started. So nothing takes up the
    // requests, and the flags can still be read as 1 after the clicks.
    s_.state.loopState = kLoopRunning;
    control<QPushButton>(w(), "BTNSend")->click();
    control<QPushButton>(w(), "BTNGet")->click();
    control<QPushButton>(w(), "ButtonReset")->click();
    EXPECT_EQ(s_.state.sendRequest, 1);
    EXPECT_EQ(s_.state.getRequest, 1);
    EXPECT_EQ(s_.state.resetRequest, 1);
    EXPECT_EQ(w().statusLine(), "Waiting for parameter-frame ...");

    // A file needs no link, so it is written even while the loop runs.
    control<QRadioButton>(w(), "RBTFile")->click();
    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("during-loop.ini")});
    control<QPushButton>(w(), "BTNSend")->click();
    EXPECT_EQ(w().statusLine(), "Parameter saved to file!");
}

TEST_F(TransferTest, FileDialogsStartWhereTheUserLastChoseElseAtHome) {
    // An installed program's folder the user cannot write in: here one that is no folder at all,
    // which not even root can write in.
    const std::string installed = s_.dir.file("usr-local") + "/bin";
    const std::string mine = s_.dir.file("mine");
    std::filesystem::create_directories(mine);
    s_.state.projectDir = installed;
    control<QRadioButton>(w(), "RBTFile")->click();

    s_.dialogs.fileAnswers.push_back({2, mine + "/a.ini"});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(w().statusLine(), "Parameter saved to file!");
    s_.dialogs.fileAnswers.push_back({1, mine + "/a.ini"});
    control<QPushButton>(w(), "BTNGet")->click();
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(s_.dialogs.fileRequests[0].directory, QDir::homePath().toStdString());
    // The first dialog has no remembered folder and starts at home, not in projectDir. The save
    // into "mine" then sets the folder for GET as well, as both commands share it.
    EXPECT_EQ(s_.dialogs.fileRequests[1].directory, mine);

    // The folder outlives the run in the configuration file.
    s_.close();
    // The file is read only after close(), when the remembered folder has been written.
    IniDocument ini;
    ASSERT_TRUE(readIniFile(s_.configPath, ini).ok());
    EXPECT_EQ(ini.getString("FILE FOLDERS", "PARAMETER FILES"), mine);
    // The fresh state stands for a new program run: the folder can then come only from the
    // configuration file. It must be replaced between close() and start(), and projectDir and the
    // file target have to be set again afterwards.
    s_.state = AppState{};
    s_.start();
    s_.state.projectDir = installed;
    control<QRadioButton>(w(), "RBTFile")->click();
    // A cancelled answer is enough here, as only the directory of the request is checked. The list
    // of requests lives in the session and keeps growing over the restarts, hence sizes 3, 4 and
    // 5.
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(s_.dialogs.fileRequests[2].directory, mine);

    // A program folder the user may write in is not where a dialog starts: the folder last used is.
    s_.state.projectDir = s_.dir.path();
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 4u);
    EXPECT_EQ(s_.dialogs.fileRequests[3].directory, mine);

    // A folder of the system remembered by an older configuration (root once saved in /usr/bin)
    // is never where a dialog starts, for root neither.
    s_.close();
    std::string text = s_.readFile(s_.configPath);
    // Without this check a missing path would give npos, and replace() would throw
    // std::out_of_range instead of reporting a plain test failure.
    ASSERT_NE(text.find(mine), std::string::npos);
    text.replace(text.find(mine), mine.size(), "/usr/bin");
    // The changed text has to be written while the window is closed, so that the next start reads
    // it.
    s_.writeConfig(text);
    s_.state = AppState{};
    s_.start();
    control<QRadioButton>(w(), "RBTFile")->click();
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 5u);
    EXPECT_EQ(s_.dialogs.fileRequests[4].directory, QDir::homePath().toStdString());
}

// The simulator starts first, and a failed start leaves SetUp before a window is opened.
// Connecting comes last because it needs both the running window and the port.
class TransferWithSensorTest : public TransferTest {
  protected:
    void SetUp() override {
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        TransferTest::SetUp();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }
    std::unique_ptr<sim::testing::SimProcess> sim_;
};

TEST_F(TransferWithSensorTest, SendAndGetWithRamAndEeprom) {
    struct Case {
        QRadioButton* radio;
        int value;
    };
    for (const Case& c : {Case{control<QRadioButton>(w(), "RBTRam"), 66},
                          Case{control<QRadioButton>(w(), "RBTEeprom"), 77}}) {
        // Clicking a radio that is already checked would make EEPROM fall back to RAM, so only an
        // unchecked one is clicked.
        if (!c.radio->isChecked()) c.radio->click();
        threshold()->setValue(c.value);
        control<QPushButton>(w(), "BTNSend")->click();
        EXPECT_EQ(w().statusLine(), "Transmission successful [SET0] - Line Ok!");
        // Overwrites the panel, so the expected value can only have come back from the sensor.
        threshold()->setValue(1);
        control<QPushButton>(w(), "BTNGet")->click();
        EXPECT_EQ(w().statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
        EXPECT_EQ(threshold()->value(), c.value) << c.radio->objectName().toStdString();
        // With no loop running the commands are carried out at once and leave no request pending.
        EXPECT_EQ(s_.state.sendRequest, 0);
        EXPECT_EQ(s_.state.getRequest, 0);
    }
    // RAM still holds 66 after 77 went to the EEPROM: the two stores are separate, and a GET reads
    // the chosen one.
    control<QRadioButton>(w(), "RBTRam")->click();
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(threshold()->value(), 66);
}

TEST_F(TransferWithSensorTest, AFailedVerificationLeadsTheStatusInRed) {
    const auto statusColour = [this] {
        return control<QLineEdit>(w(), "STRINGstatus")->palette().color(QPalette::Text);
    };
    control<QCheckBox>(w(), "CHECKverifyWrites")->click();
    ASSERT_TRUE(s_.state.verifyWrites);
    struct Case {
        const char* control;
        // The status is checked at both ends, since the verdict changes place: a failure stands
        // before the transmission text, while " - verified" follows it. What lies between, such as
        // the differing values, is left open.
        const char* statusStart;
        const char* statusEnd;
        QColor colour;
    };
    // Every store inverts its first byte, so the set's first word, Power, comes back different.
    // A good write after the failed one turns the status black again.
    for (const Case& c :
         {Case{"fault store-different", "VERIFY FAILED: Power sent ",
               " - Transmission successful [SET0] - Line Ok!", QColor(0xFF, 0x00, 0x00)},
          Case{"fault off", "Transmission successful [SET0] - Line Ok!", " - verified",
               QColor(Qt::black)}}) {
        SCOPED_TRACE(c.control);
        // The fault is switched in the simulator before the send. An empty reply means the command
        // was not taken, and the case would then prove nothing.
        ASSERT_FALSE(sim_->control(c.control).empty());
        threshold()->setValue(66);
        control<QPushButton>(w(), "BTNSend")->click();
        const QString status = w().statusLine();
        EXPECT_TRUE(status.startsWith(QLatin1String(c.statusStart))) << status.toStdString();
        EXPECT_TRUE(status.endsWith(QLatin1String(c.statusEnd))) << status.toStdString();
        EXPECT_EQ(statusColour(), c.colour);
    }
}

TEST_F(TransferWithSensorTest, ResetClearsTheStoredSpectrumOfTheCurrentRow) {
    // RESET takes its row from the state, and the same number appears in the status text.
    s_.state.currentRow = 3;
    control<QPushButton>(w(), "ButtonReset")->click();
    EXPECT_EQ(w().statusLine(), "RESET RAM-spectra: 3  -> Ok!");
}

// The word of a ParameterSet at `index` in the data of a logged request line.
int loggedWord(const std::string& line, std::size_t index) {
    std::istringstream bytes(line);
    std::vector<int> values;
    for (std::string hex; bytes >> hex;) values.push_back(std::stoi(hex, nullptr, 16));
    const std::size_t at = sizeof(FrameHeader) + 2 * index;
    if (values.size() < at + 2) return -1;
    return values[at] | values[at + 1] << 8;
}

// A sensor of a variant without the DYN-POW power mode whose SET0 holds that mode and a spectrum
// begin above what the panel offers: neither is the panel's to change.
TEST(TransferStoredValues, SendWritesBackTheValuesTheSensorHeld) {
    WindowSession s;
    const std::string logPath = s.dir.file("requests.log");
    // Port 0 lets the system pick a free port, which tcpPort() then reports. The log file is what
    // the test later reads to see the bytes the window sent.
    sim::testing::SimProcess sim({"--tcp", "0", "--variant", "730214", "--log", logPath});
    ASSERT_TRUE(sim.ready());
    ParameterSet held;
    held.exposureMode = 1;
    held.spectraEvalBeg = 2000;
    {
        // A separate client puts the values into the sensor's RAM before the window connects. It
        // ends with this block, so it is gone when the window opens its own connection.
        auto client = sim::testing::FrameClient::tcp(sim.tcpPort());
        ASSERT_TRUE(client.connected());
        const auto bytes = bytesOf(held);
        ASSERT_TRUE(client.exchange(ORDER_SEND_RAM, 0, bytes));
    }
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    // A single attempt may come too early, so connecting is repeated until it succeeds or waitFor
    // gives up.
    ASSERT_TRUE(waitFor([&] {
        connectOverTcp(s, sim.tcpPort());
        return s.state.tcpConnectResult == 1;
    }));

    QComboBox* powerMode = control<QComboBox>(w, "DROPpowerMode");
    // The variant's list has no mode 1, so the panel adds an entry named by the bare number. The
    // listed modes 0 and 2 stay available beside it.
    EXPECT_EQ(ringValue(powerMode), 1);
    EXPECT_EQ(powerMode->currentText(), "1");
    EXPECT_GE(powerMode->findData(0), 0);
    EXPECT_GE(powerMode->findData(2), 0);
    EXPECT_EQ(control<QSpinBox>(w, "NUMfreqbeg")->value(), 2000);

    control<QRadioButton>(w, "RBTRam")->click();
    control<QPushButton>(w, "BTNSend")->click();
    ASSERT_EQ(w.statusLine(), "Transmission successful [SET0] - Line Ok!");
    // Later matches replace earlier ones, so the line checked is the last matching request in the
    // log, after the click. If none matched, it stays empty and loggedWord returns -1.
    std::string sent;
    for (const std::string& line : testing::loggedRequests(logPath))
        if (line.rfind("55 01 00 00", 0) == 0) sent = line;
    // The set consists of 16-bit words, so half the byte offset of a field is its word index.
    EXPECT_EQ(loggedWord(sent, offsetof(ParameterSet, exposureMode) / 2), 1) << sent;
    EXPECT_EQ(loggedWord(sent, offsetof(ParameterSet, spectraEvalBeg) / 2), 2000) << sent;

    // A set whose mode the variant lists shows the variant's own list again.
    s.state.config.paramSet(0).exposureMode = 2;
    w.panel().showParameterSet(0);
    EXPECT_EQ(powerMode->currentText(), "DYN-EXPOSE");
    EXPECT_EQ(powerMode->findData(1), -1);
}

}  // namespace
}  // namespace kavrel::test
