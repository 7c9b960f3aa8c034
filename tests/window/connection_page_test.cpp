/*
 * Exercises the connection page of a running main window against a simulated sensor, mostly over
 * TCP and once over a pseudo terminal. The fixture starts the simulator and the window but does
 * not connect; a test does that itself when it needs a link, then presses buttons and checks the
 * program state, the connection log, the status line and the settings file. The status line
 * carries what the sensor's transfers said, while refusals and file errors go to the last-command
 * line, so several tests check that one stays put while the other changes. The last two tests
 * build their own session because they need a special simulator.
 */
#include "window/connection_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "core/ini/ini_file.h"
#include "link/link.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// The session is declared after the simulator and so destroyed before it, which means the window
// goes down while the simulator still exists.
class ConnectionPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    QString log() { return connectionLog(s_.window()); }

    std::unique_ptr<sim::testing::SimProcess> sim_;
    WindowSession s_;
};

TEST_F(ConnectionPageTest, ConnectIdentifiesTheSensorAndAcceptStoresTheSettings) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
    EXPECT_EQ(s_.state.tcpPort, sim_->tcpPort());
    EXPECT_EQ(w.statusLine().toStdString(), s_.state.versionText);
    // The lines must follow one another directly: connecting, the result, then the echo check.
    EXPECT_TRUE(log().contains(
        "TRY TO CONNECT! ...\nTCP-server-connect successful!\nEcho Check - Line Ok!"));
    EXPECT_TRUE(log().contains("Serial-No:1234"));
    EXPECT_TRUE(control<QPushButton>(w, "BTNSend")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "CBTNAcceptComSetting")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(w, "STRINGipAddressIndicator")->text(), "127.0.0.1");

    control<QPushButton>(w, "CBTNAcceptComSetting")->click();
    // Accepting also leaves the connection page, besides writing the file read below.
    EXPECT_EQ(w.activeMainPage(), MainPage::PA1);
    IniDocument ini;
    ASSERT_TRUE(readIniFile(s_.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("CONNECTION", "COMM TYPE").value, 1);
    EXPECT_EQ(ini.getString("CONNECTION", "IP ADDRESS"), "127.0.0.1");
    EXPECT_EQ(ini.getString("CONNECTION", "PORT NUMBER"), std::to_string(sim_->tcpPort()));
}

TEST_F(ConnectionPageTest, DisconnectClosesTheLinkAndDimsTheSensorCommands) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    control<QPushButton>(w, "CBTNDisconnect")->click();
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
    EXPECT_EQ(w.statusLine(), "SENSOR DISCONNECTED!");
    EXPECT_TRUE(log().endsWith("SENSOR DISCONNECTED!\n"));
    // Without a link all of these have nobody to talk to, so each must be disabled; the object
    // name tells which one was not.
    for (QWidget* c : {static_cast<QWidget*>(control<QPushButton>(w, "BTNSend")),
                       static_cast<QWidget*>(control<QPushButton>(w, "BTNGet")),
                       static_cast<QWidget*>(control<QPushButton>(w, "BTNStop")),
                       static_cast<QWidget*>(control<QPushButton>(w, "BTNVideo")),
                       static_cast<QWidget*>(control<QPushButton>(w, "CBTNAcceptComSetting")),
                       static_cast<QWidget*>(control<QPushButton>(w, "ButtonTeach"))})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(control<QLabel>(w, "TEXTlinkInUse")->text(), "IN USE: no link");
    // A parameter file can still be worked on.
    EXPECT_TRUE(control<QPushButton>(w, "CBTNOpenFile")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "CBTNSaveFile")->isEnabled());
}

TEST_F(ConnectionPageTest, FailedConnectReportsTheCauseAndDimsAccept) {
    MainWindow& w = s_.window();
    // The port is fetched while the simulator still runs. Once it is terminated, nothing answers
    // there and the connect has to fail.
    const int port = sim_->tcpPort();
    sim_->terminate();
    connectOverTcp(s_, port);
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
    EXPECT_FALSE(control<QPushButton>(w, "CBTNAcceptComSetting")->isEnabled());
    // The wording depends on the cause, so the test asks for some text and for the same text as
    // the log's last line.
    EXPECT_FALSE(w.statusLine().isEmpty());
    EXPECT_TRUE(log().endsWith(w.statusLine() + "\n"));

    // Text that is not a number gives port 0, and the attempt must fail like any other.
    control<QLineEdit>(w, "StringPortNumber")->setText(QStringLiteral("abc"));
    control<QPushButton>(w, "CBTNTryToConnect")->click();
    EXPECT_EQ(s_.state.tcpPort, 0);
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
}

TEST_F(ConnectionPageTest, EnteredAddressesFormTheListLatestFirst) {
    MainWindow& w = s_.window();
    QComboBox* combo = control<QComboBox>(w, "STRINGipAddress");
    // Switched on by hand, so that the last check proves that entering an address switches it off.
    control<QPushButton>(w, "CBTNAcceptComSetting")->setEnabled(true);
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.1"}) {
        combo->setEditText(QString::fromLatin1(address));
        // Setting the text in code does not commit it, so the handler is called directly.
        w.connectionPage().CC_STRINGipAddress(Event::Commit);
    }
    // The list grows from {.1} to {.2, .1}; entering .1 again moves it to the front, giving {.1,
    // .2} without a duplicate.
    EXPECT_EQ(w.connectionPage().addressList(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(s_.state.ipAddress, "10.0.0.1");
    EXPECT_FALSE(control<QPushButton>(w, "CBTNAcceptComSetting")->isEnabled());
}

TEST_F(ConnectionPageTest, LinkKindRingSwitchesTheVisibleControlsWithoutReconnecting) {
    MainWindow& w = s_.window();
    setRingValue(control<QComboBox>(w, "DROPComType"), 1);
    // The ring value was set by code, so the commit has to be reported by hand.
    w.connectionPage().CC_DROPComType(Event::Commit);
    EXPECT_EQ(s_.state.linkKind, LinkKind::Tcp);
    // isHidden is asked because isVisible would also be false for a shown control on a page that
    // is not in front.
    EXPECT_FALSE(control<QLineEdit>(w, "StringPortNumber")->isHidden());
    EXPECT_FALSE(control<QLineEdit>(w, "STRINGipAddressIndicator")->isHidden());
    EXPECT_TRUE(control<QPushButton>(w, "CBTNChangeBaudRate")->isHidden());
    EXPECT_TRUE(control<QSpinBox>(w, "NUMcomPortIndicator")->isHidden());
    // Still 0: choosing the kind of link does not open one.
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
}

TEST_F(ConnectionPageTest, ComPortShowsTheDeviceItOpens) {
    MainWindow& w = s_.window();
    control<QSpinBox>(w, "NUMrs232comport")->setValue(3);
    // COM ports count from 1 and the devices from 0, so COM 3 is ttyS2.
    EXPECT_EQ(control<QLabel>(w, "TEXTcomDevice")->text(), "/dev/ttyS2");
}

// "Valid COM: 1 ... 256", as the field's help says: what the user types is held to that range.
TEST_F(ConnectionPageTest, ComPortFieldTakesOneToTwoHundredFiftySix) {
    QSpinBox* port = control<QSpinBox>(s_.window(), "NUMrs232comport");
    struct Typed {
        const char* keys;
        int value;
    };
    // A digit that would leave the range is not taken; a value below it is not accepted.
    for (const Typed& t :
         {Typed{"256", 256}, Typed{"255", 255}, Typed{"257", 25}, Typed{"0", 7}, Typed{"1", 1}}) {
        SCOPED_TRACE(t.keys);
        // A known start value makes rejected input visible: "0" is below the range, so the field
        // returns to 7. For "257" the digits 2 and 5 are taken and the 7 is not, which leaves 25.
        port->setValue(7);
        // With the old text selected, the first key replaces it instead of adding to it.
        port->selectAll();
        QTest::keyClicks(port, QString::fromLatin1(t.keys));
        // Return commits the text; until then a value below the range may stand in the field.
        QTest::keyClick(port, Qt::Key_Return);
        EXPECT_EQ(port->value(), t.value);
    }
    // The last entry typed was 1, so this line relies on the order of the list above.
    EXPECT_EQ(control<QLabel>(s_.window(), "TEXTcomDevice")->text(), "/dev/ttyS0");
    port->selectAll();
    QTest::keyClicks(port, QStringLiteral("256"));
    QTest::keyClick(port, Qt::Key_Return);
    EXPECT_EQ(control<QLabel>(s_.window(), "TEXTcomDevice")->text(), "/dev/ttyS255");
}

TEST_F(ConnectionPageTest, SecondLinkActionWhileAnExchangeWaitsIsRefused) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    // Holds the reply back, so that the exchange is still open when the second action is tried.
    sim_->control("fault late-reply=800");
    QString statusBefore;
    QString statusAfter;
    QString said;
    // Set up before GET is clicked, since the click returns after the exchange has ended.
    const WhenReady whileWaiting([&] { return w.link().exchangeInProgress(); },
                                 [&] {
                                     statusBefore = w.statusLine();
                                     control<QPushButton>(w, "CBTNTryToConnect")->click();
                                     statusAfter = w.statusLine();
                                     said = lastCommandLine(w);
                                 });
    control<QPushButton>(w, "BTNGet")->click();
    EXPECT_EQ(said.toStdString(), std::string("TRY TO CONNECT refused: ") + kLinkBusyText);
    EXPECT_EQ(statusAfter, statusBefore);
    // The refused attempt must neither drop the link nor disturb the GET, which still ends with
    // its usual message.
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
    EXPECT_EQ(w.statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
}

TEST_F(ConnectionPageTest, HardwareInfoFileIsWrittenWhereTheUserChose) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    const std::string path = s_.dir.file("hw.ini");
    // The answer must be waiting before the click that asks for the file.
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
    // Fatal, because the reference below needs an entry to refer to.
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 1u);
    const FileRequest& asked = s_.dialogs.fileRequests[0];
    EXPECT_EQ(asked.defaultName, "HardwareInfoFile.ini");
    EXPECT_EQ(asked.title, "Generate Hardware Info File");
    // No such file chosen before: the dialog starts at home.
    EXPECT_EQ(asked.directory, QDir::homePath().toStdString());
    EXPECT_FALSE(asked.restrictToFilter);
    IniDocument ini;
    ASSERT_TRUE(readIniFile(path, ini).ok());
    EXPECT_EQ(ini.getString("GENERAL INFO", "FILE TYPE:"), "Hardware Initial File");
    EXPECT_EQ(ini.getInt("GENERAL INFO", "SER-NO:").value, 1234);
    // A missing key becomes an empty text, so the check fails on size 0 instead of reading an
    // absent value.
    EXPECT_EQ(ini.getString("HARDWARE INFO", "DATA").value_or("").size(), 1024u);
    EXPECT_TRUE(ini.hasSection("PSET1"));

    // The file is removed first, so that its absence afterwards shows that an answer without a
    // path writes nothing.
    std::filesystem::remove(path);
    s_.dialogs.fileAnswers.push_back({0, ""});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
    EXPECT_FALSE(std::filesystem::exists(path));

    // The folder does not exist, so reading the sensor succeeds and writing the file fails. The
    // status line keeps the transfer's success, and the last-command line gets the failure.
    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("no-such-dir/hw.ini")});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
    EXPECT_TRUE(lastCommandLine(w).startsWith("GENERATE HW-INFO-FILE failed: "))
        << lastCommandLine(w).toStdString();
}

TEST_F(ConnectionPageTest, StatisticsCountSinceConnectAndShowWhatFailed) {
    MainWindow& w = s_.window();
    QLabel* shown = control<QLabel>(w, "TEXTlinkStatistics");
    w.showMainPage(MainPage::Connection);
    EXPECT_EQ(shown->text(), "LINK STATISTICS: no link");
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    // Connecting already costs some exchanges; this count is the base for the checks that follow.
    const std::uint64_t afterIdentify = w.link().statistics().exchanges;
    ASSERT_GT(afterIdentify, 0u);

    sim_->control("fault bad-data-crc");
    control<QPushButton>(w, "BTNGet")->click();
    // Switched off before anything else is sent, so that the second connect below meets a healthy
    // sensor.
    sim_->control("fault off");
    const LinkStatistics counted = w.link().statistics();
    EXPECT_GT(counted.exchanges, afterIdentify);
    // The damaged reply must be counted once and under its own kind; the sum below is 0 only if no
    // other kind was counted.
    EXPECT_EQ(counted.badData, 1u);
    EXPECT_EQ(counted.timeouts + counted.badHeaders + counted.errorReplies, 0u);
    // The label need not have the new counts when the click returns, so the test waits for them.
    EXPECT_TRUE(waitFor([&] {
        return shown->text() ==
               QString::fromStdString("LINK STATISTICS: " + linkStatisticsCounts(counted));
    })) << shown->text().toStdString();

    connectOverTcp(s_, sim_->tcpPort());
    EXPECT_EQ(w.link().statistics().badData, 0u);
    // Equal to the first count, because the counters start again at 0 and identifying the sensor
    // takes the same exchanges each time.
    EXPECT_EQ(w.link().statistics().exchanges, afterIdentify);
    control<QPushButton>(w, "CBTNDisconnect")->click();
    EXPECT_EQ(shown->text(), "LINK STATISTICS: no link");
}

TEST_F(ConnectionPageTest, VerifyWritesBoxIsTheStoredOption) {
    MainWindow& w = s_.window();
    EXPECT_FALSE(control<QCheckBox>(w, "CHECKverifyWrites")->isChecked());
    control<QCheckBox>(w, "CHECKverifyWrites")->click();
    EXPECT_TRUE(s_.state.verifyWrites);
    // No link is open here, so the button has to be enabled by hand before the settings can be
    // stored.
    control<QPushButton>(w, "CBTNAcceptComSetting")->setEnabled(true);
    control<QPushButton>(w, "CBTNAcceptComSetting")->click();
    IniDocument ini;
    ASSERT_TRUE(readIniFile(s_.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("OPTIONS", "VERIFY WRITES").value, 1);

    s_.close();
    // Resetting the state to its defaults between the runs leaves the file as the one place the
    // option can come back from.
    s_.state = AppState{};
    s_.start();
    EXPECT_TRUE(control<QCheckBox>(s_.window(), "CHECKverifyWrites")->isChecked());
    EXPECT_TRUE(s_.state.verifyWrites);
}

TEST(ConnectionPageSerial, ConnectAndChangeBaudRateOverThePseudoTerminal) {
    WindowSession s;
    // The device path lies in the session's own folder, so the session must exist before the
    // simulator is started.
    const std::string pty = s.dir.file("sensor-tty");
    auto sim = startSimulator(pty);
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    // The configuration names the device COM 7 opens, as for a USB adapter.
    s.writeConfig(configMappingComPortTo(pty));
    s.start();
    MainWindow& w = s.window();
    control<QSpinBox>(w, "NUMrs232comport")->setValue(7);
    setRingValue(control<QComboBox>(w, "DROPBaudRate"), 4);
    control<QPushButton>(w, "CBTNTryToConnect")->click();
    ASSERT_EQ(s.state.comOpenResult, 1);
    EXPECT_EQ(w.statusLine().toStdString(), s.state.versionText);
    // The mapping from the configuration wins here: without it, COM 7 would show /dev/ttyS6.
    EXPECT_EQ(control<QLabel>(w, "TEXTcomDevice")->text().toStdString(), pty);

    setRingValue(control<QComboBox>(w, "DROPBaudRate"), 2);
    control<QPushButton>(w, "CBTNChangeBaudRate")->click();
    EXPECT_TRUE(connectionLog(w).contains("Baudrate-change OK!"));
    EXPECT_EQ(s.state.baudIndex, 2);
    // A GET after the change shows that both ends really talk at the new rate, which the log text
    // alone would not prove.
    control<QPushButton>(w, "BTNGet")->click();
    EXPECT_EQ(w.statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
}

TEST(ConnectionPageRefusal, RefusedFirmwareShowsThePopupBeforeTheLinkState) {
    // Port 0 lets the system pick a free port, which tcpPort() then reports.
    sim::testing::SimProcess sim({"--tcp", "0", "--fw-version", "220"});
    ASSERT_TRUE(sim.ready());
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    auto* status = control<QLineEdit>(w, "STRINGstatus");
    auto* send = control<QPushButton>(w, "BTNSend");
    // A picture of the window at the moment the popup shows. The values are copied because the
    // same controls change once it is closed.
    struct Seen {
        QString status;
        QColor colour;
        bool sendEnabled = false;
    };
    std::vector<Seen> behindPopup;
    // Must be set before connecting, as the popup appears and is answered inside that call.
    s.dialogs.whileMessageShows = [&] {
        behindPopup.push_back(
            {status->text(), status->palette().color(QPalette::Text), send->isEnabled()});
    };
    connectOverTcp(s, sim.tcpPort());

    const std::string refusal = "Please use KAVREL-Zezir version newer than V2.1 !";
    ASSERT_EQ(s.dialogs.messages.size(), 1u);
    EXPECT_EQ(s.dialogs.messages[0].second, "Incompatible or newer firmware detected!\n" + refusal);
    // Behind the popup the line still shows the accepted hardware type in black.
    ASSERT_EQ(behindPopup.size(), 1u);
    EXPECT_NE(behindPopup[0].status.toStdString(), refusal);
    EXPECT_EQ(behindPopup[0].colour, QColor(Qt::black));
    EXPECT_TRUE(behindPopup[0].sendEnabled);
    // Closing it shows the refusal in red and dims the commands.
    EXPECT_EQ(status->text().toStdString(), refusal);
    EXPECT_EQ(status->palette().color(QPalette::Text), QColor(0xFF, 0x00, 0x00));
    EXPECT_FALSE(send->isEnabled());
}

}  // namespace
}  // namespace kavrel::test
