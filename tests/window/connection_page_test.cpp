#include "window/connection_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "link/link.h"
#include "window/widgets/control_values.h"
#include "core/ini/ini_file.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class ConnectionPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    QString log() { return s_.window().connection.TEXTBOXconnectionLog->toPlainText(); }

    std::unique_ptr<sim::testing::SimProcess> sim_;
    WindowSession s_;
};

TEST_F(ConnectionPageTest, ConnectIdentifiesTheSensorAndAcceptStoresTheSettings) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
    EXPECT_EQ(s_.state.tcpPort, sim_->tcpPort());
    EXPECT_EQ(w.statusLine().toStdString(), s_.state.versionText);
    EXPECT_TRUE(log().contains(
        "TRY TO CONNECT! ...\nTCP-server-connect successful!\nEcho Check - Line Ok!"));
    EXPECT_TRUE(log().contains("Serial-No:1234"));
    EXPECT_TRUE(w.ui.BTNSend->isEnabled());
    EXPECT_TRUE(w.connection.CBTNAcceptComSetting->isEnabled());
    EXPECT_EQ(w.ui.STRINGipAddressIndicator->text(), "127.0.0.1");

    w.connection.CBTNAcceptComSetting->click();
    EXPECT_EQ(w.activeMainPage(), MainPage::Pa1);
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
    w.connection.CBTNDisconnect->click();
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
    EXPECT_EQ(w.statusLine(), "SENSOR DISCONNECTED!");
    EXPECT_TRUE(log().endsWith("SENSOR DISCONNECTED!\n"));
    for (QWidget* c : {static_cast<QWidget*>(w.ui.BTNSend), static_cast<QWidget*>(w.ui.BTNGet),
                       static_cast<QWidget*>(w.ui.BTNStop), static_cast<QWidget*>(w.ui.BTNVideo),
                       static_cast<QWidget*>(w.connection.CBTNAcceptComSetting),
                       static_cast<QWidget*>(w.teach.ButtonTeach)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
}

TEST_F(ConnectionPageTest, FailedConnectReportsTheCauseAndDimsAccept) {
    MainWindow& w = s_.window();
    const int port = sim_->tcpPort();
    sim_->terminate();
    connectOverTcp(s_, port);
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
    EXPECT_FALSE(w.connection.CBTNAcceptComSetting->isEnabled());
    EXPECT_FALSE(w.statusLine().isEmpty());
    EXPECT_TRUE(log().endsWith(w.statusLine() + "\n"));

    w.connection.StringPortNumber->setText(QStringLiteral("abc"));
    w.connection.CBTNTryToConnect->click();
    EXPECT_EQ(s_.state.tcpPort, 0);
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
}

TEST_F(ConnectionPageTest, EnteredAddressesFormTheListLatestFirst) {
    MainWindow& w = s_.window();
    QComboBox* combo = w.connection.STRINGipAddress;
    w.connection.CBTNAcceptComSetting->setEnabled(true);
    for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.1"}) {
        combo->setEditText(QString::fromLatin1(address));
        w.connectionPage().CC_STRINGipAddress(Event::Commit);
    }
    EXPECT_EQ(w.connectionPage().addressList(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(s_.state.ipAddress, "10.0.0.1");
    EXPECT_FALSE(w.connection.CBTNAcceptComSetting->isEnabled());
}

TEST_F(ConnectionPageTest, LinkKindRingSwitchesTheVisibleControlsWithoutReconnecting) {
    MainWindow& w = s_.window();
    setRingValue(w.connection.DROPComType, 1);
    w.connectionPage().CC_DROPComType(Event::Commit);
    EXPECT_EQ(s_.state.linkKind, LinkKind::Tcp);
    EXPECT_FALSE(w.connection.StringPortNumber->isHidden());
    EXPECT_FALSE(w.ui.STRINGipAddressIndicator->isHidden());
    EXPECT_TRUE(w.connection.CBTNChangeBaudRate->isHidden());
    EXPECT_TRUE(w.ui.NUMcomPortIndicator->isHidden());
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
}

TEST_F(ConnectionPageTest, ComPortShowsTheDeviceItOpens) {
    MainWindow& w = s_.window();
    w.connection.NUMrs232comport->setValue(3);
    EXPECT_EQ(w.connection.TEXTcomDevice->text(), "/dev/ttyS2");
}

TEST_F(ConnectionPageTest, SecondLinkActionWhileAnExchangeWaitsIsRefused) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    sim_->control("fault late-reply=800");
    QString seen;
    const WhenReady whileWaiting([&] { return w.link().exchangeInProgress(); }, [&] {
        w.connection.CBTNTryToConnect->click();
        seen = w.statusLine();
    });
    w.ui.BTNGet->click();
    EXPECT_EQ(seen.toStdString(), kLinkBusyText);
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
    EXPECT_EQ(w.statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
}

TEST_F(ConnectionPageTest, HardwareInfoFileIsWrittenWhereTheUserChose) {
    MainWindow& w = s_.window();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    const std::string path = s_.dir.file("hw.ini");
    s_.dialogs.fileAnswers.push_back({2, path});
    w.connection.CBTNGenerateHardwareInfo->click();
    EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
    ASSERT_EQ(s_.dialogs.fileRequests.size(), 1u);
    const FileRequest& asked = s_.dialogs.fileRequests[0];
    EXPECT_EQ(asked.defaultName, "HardwareInfoFile.ini");
    EXPECT_EQ(asked.title, "Generate Hardware Info File");
    EXPECT_EQ(asked.directory, s_.dir.path());
    EXPECT_FALSE(asked.restrictToFilter);
    IniDocument ini;
    ASSERT_TRUE(readIniFile(path, ini).ok());
    EXPECT_EQ(ini.getString("GENERAL INFO", "FILE TYPE:"), "Hardware Initial File");
    EXPECT_EQ(ini.getInt("GENERAL INFO", "SER-NO:").value, 1234);
    EXPECT_EQ(ini.getString("HARDWARE INFO", "DATA").value_or("").size(), 1024u);
    EXPECT_TRUE(ini.hasSection("PSET1"));

    std::filesystem::remove(path);
    s_.dialogs.fileAnswers.push_back({0, ""});
    w.connection.CBTNGenerateHardwareInfo->click();
    EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
    EXPECT_FALSE(std::filesystem::exists(path));

    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("no-such-dir/hw.ini")});
    w.connection.CBTNGenerateHardwareInfo->click();
    EXPECT_TRUE(w.statusLine().startsWith("Hardware-info file not saved"));
}

TEST_F(ConnectionPageTest, StatisticsCountSinceConnectAndShowWhatFailed) {
    MainWindow& w = s_.window();
    QLabel* shown = w.connection.TEXTlinkStatistics;
    w.showMainPage(MainPage::Connection);
    EXPECT_EQ(shown->text(), "LINK STATISTICS: no link");
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    const std::uint64_t afterIdentify = w.link().statistics().exchanges;
    ASSERT_GT(afterIdentify, 0u);

    sim_->control("fault bad-data-crc");
    w.ui.BTNGet->click();
    sim_->control("fault off");
    const LinkStatistics counted = w.link().statistics();
    EXPECT_GT(counted.exchanges, afterIdentify);
    EXPECT_EQ(counted.badData, 1u);
    EXPECT_EQ(counted.timeouts + counted.badHeaders + counted.errorReplies, 0u);
    EXPECT_TRUE(waitFor([&] {
        return shown->text() == QString::fromStdString("LINK STATISTICS: " +
                                                       linkStatisticsCounts(counted));
    })) << shown->text().toStdString();

    connectOverTcp(s_, sim_->tcpPort());
    EXPECT_EQ(w.link().statistics().badData, 0u);
    EXPECT_EQ(w.link().statistics().exchanges, afterIdentify);
    w.connection.CBTNDisconnect->click();
    EXPECT_EQ(shown->text(), "LINK STATISTICS: no link");
}

TEST_F(ConnectionPageTest, VerifyWritesBoxIsTheStoredOption) {
    MainWindow& w = s_.window();
    EXPECT_FALSE(w.connection.CHECKverifyWrites->isChecked());
    w.connection.CHECKverifyWrites->click();
    EXPECT_TRUE(s_.state.verifyWrites);
    w.connection.CBTNAcceptComSetting->setEnabled(true);
    w.connection.CBTNAcceptComSetting->click();
    IniDocument ini;
    ASSERT_TRUE(readIniFile(s_.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("OPTIONS", "VERIFY WRITES").value, 1);

    s_.close();
    s_.state = AppState{};
    s_.start();
    EXPECT_TRUE(s_.window().connection.CHECKverifyWrites->isChecked());
    EXPECT_TRUE(s_.state.verifyWrites);
}

TEST(ConnectionPageSerial, ConnectAndChangeBaudRateOverThePseudoTerminal) {
    WindowSession s;
    const std::string pty = s.dir.file("sensor-tty");
    auto sim = startSimulator(pty);
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    // The configuration names the device COM 7 opens, as for a USB adapter.
    s.writeConfig(std::string(kNoSensorConfig) + "[SERIAL DEVICES]\r\nCOM7 = \"" + pty + "\"\r\n");
    s.start();
    MainWindow& w = s.window();
    w.connection.NUMrs232comport->setValue(7);
    setRingValue(w.connection.DROPBaudRate, 4);
    w.connection.CBTNTryToConnect->click();
    ASSERT_EQ(s.state.comOpenResult, 1);
    EXPECT_EQ(w.statusLine().toStdString(), s.state.versionText);
    EXPECT_EQ(w.connection.TEXTcomDevice->text().toStdString(), pty);

    setRingValue(w.connection.DROPBaudRate, 2);
    w.connection.CBTNChangeBaudRate->click();
    EXPECT_TRUE(w.connection.TEXTBOXconnectionLog->toPlainText().contains("Baudrate-change OK!"));
    EXPECT_EQ(s.state.baudIndex, 2);
    w.ui.BTNGet->click();
    EXPECT_EQ(w.statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
}

}  // namespace
}  // namespace kavrel::test
