#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "core/ini/ini_file.h"
#include "link/link.h"
#include "sim/sensor_memory.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Without a sensor, with a stored baud rate, address list and window place.
const std::string kQuickSerialConfig =
    std::string(kNoSensorConfig) +
    "RS232 BAUDRATE = 2\r\n"
    "IP ADDRESS = \"10.1.2.3\"\r\nPORT NUMBER = \"5001\"\r\n\r\n"
    "[IP ADDRESSES]\r\nLIST ITEMS = 3\r\nIP ADDR 1 = \"10.1.2.3\"\r\nIP ADDR 2 = \"sensor-a\"\r\n"
    "IP ADDR 3 = \"192.168.0.7\"\r\n\r\n"
    "[APPLICATION]\r\nPanel max = 0\r\nPanel pos. x = 40\r\nPanel pos. y = 30\r\n"
    "Panel width = 980\r\nPanel height = 660\r\n\r\n";

TEST(StartUp, WithoutConfigurationFileStartsOnRs232Com1AndTheConnectionPage) {
    WindowSession s;
    s.start();
    MainWindow& w = s.window();
    EXPECT_EQ(s.state.linkKind, LinkKind::Rs232);
    EXPECT_EQ(s.state.comPort, 1);
    EXPECT_EQ(s.state.baudIndex, 4);
    EXPECT_EQ(s.state.ipAddress, "");
    EXPECT_EQ(s.state.portNumberText, "5000");
    EXPECT_EQ(s.state.tcpPort, 5000);
    // The program starts with the options' own port.
    EXPECT_EQ(StartOptions{}.tcpPort, 5000);
    EXPECT_EQ(ringValue(control<QComboBox>(w, "DROPComType")), 0);
    EXPECT_EQ(control<QSpinBox>(w, "NUMrs232comport")->value(), 1);
    EXPECT_EQ(ringValue(control<QComboBox>(w, "DROPBaudRate")), 4);
    EXPECT_EQ(control<QLineEdit>(w, "StringPortNumber")->text(), "5000");
    EXPECT_EQ(control<QComboBox>(w, "STRINGipAddress")->currentText(), "");
    EXPECT_EQ(w.activeMainPage(), MainPage::Connection);
    EXPECT_FALSE(control<QComboBox>(w, "DROPBaudRate")->isHidden());
    EXPECT_TRUE(control<QComboBox>(w, "STRINGipAddress")->isHidden());
    EXPECT_FALSE(
        control<QTabWidget>(w, "TABmain")->isTabVisible(static_cast<int>(MainPage::Hidden)));
    EXPECT_EQ(w.windowTitle(), "KAVREL-Series CONTROL-PANEL");
    EXPECT_EQ(w.focusWidget(), control<QPushButton>(w, "BTNStop"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("twiddle_float_128.h")));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("twiddle_float_64.h")));
}

TEST(StartUp, BrandBandCarriesTheNameVersionAndBuildTooltip) {
    WindowSession s;
    s.writeConfig(kQuickSerialConfig);
    s.start();
    auto* version = s.control<QLabel>("TEXTversion");
    auto* name = s.control<QLabel>("TEXTproductName");
    ASSERT_TRUE(version && name);
    EXPECT_EQ(version->text(), "V2.1");
    EXPECT_EQ(name->text(), "KAVREL-Zezir");
    EXPECT_EQ(version->pos(), QPoint(440, 39));
    EXPECT_EQ(name->pos(), QPoint(300, 33));
    struct Brand {
        const char* label;
        int pixels;
    };
    for (const Brand& b :
         {Brand{"TEXTbrandLine1", 11}, Brand{"TEXTbrandLine2", 11}, Brand{"TEXTbrandLine3", 11},
          Brand{"TEXTproductName", 18}, Brand{"TEXTversion", 11}}) {
        ASSERT_NE(s.control<QLabel>(b.label), nullptr) << b.label;
        EXPECT_EQ(s.control<QLabel>(b.label)->toolTip(), "Build: V2.1.1  02/Dec/2016") << b.label;
        EXPECT_EQ(s.control<QLabel>(b.label)->font().pixelSize(), b.pixels) << b.label;
    }
    EXPECT_FALSE(control<QLabel>(s.window(), "PICTlogo")->pixmap().isNull());
    EXPECT_EQ(control<QLabel>(s.window(), "PICTlogo")->pos(), QPoint(500, 10));
}

TEST(StartUp, ConnectsOverTcpOnTheStartPortWhateverThePortTextAndReadsBothSets) {
    auto sim = startSimulator();
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    ASSERT_NE(sim->tcpPort(), 6001);
    WindowSession s;
    s.startTcpPort = sim->tcpPort();
    s.writeConfig(
        "[CONNECTION]\r\nCOMM TYPE = 1\r\nIP ADDRESS = \"127.0.0.1\"\r\nPORT NUMBER = "
        "\"6001\"\r\n");
    s.start();
    MainWindow& w = s.window();
    EXPECT_EQ(s.state.tcpConnectResult, 1);
    EXPECT_EQ(s.state.tcpPort, sim->tcpPort());
    EXPECT_EQ(s.state.portNumberText, "6001");
    // The page's port field says 6001; what the link uses is shown beside the statistics and on
    // the address indicator.
    const QString inUse = QStringLiteral("IN USE: TCP 127.0.0.1:%1").arg(sim->tcpPort());
    EXPECT_EQ(control<QLineEdit>(w, "StringPortNumber")->text(), "6001");
    EXPECT_EQ(control<QLabel>(w, "TEXTlinkInUse")->text(), inUse);
    EXPECT_EQ(control<QLineEdit>(w, "STRINGipAddressIndicator")->toolTip(), inUse);
    EXPECT_EQ(w.activeMainPage(), MainPage::PA1);
    EXPECT_EQ(control<QTabWidget>(w, "TABdisplay")->currentIndex(), 0);
    EXPECT_EQ(w.statusLine().toStdString(), s.state.versionText);
    EXPECT_FALSE(control<QComboBox>(w, "STRINGipAddress")->isHidden());
    EXPECT_TRUE(control<QComboBox>(w, "DROPBaudRate")->isHidden());

    const SensorConfiguration factory = sim::factoryConfiguration();
    ParameterSet shown = factory.paramSet(0);
    normaliseParameterSet(shown);
    EXPECT_EQ(s.state.config.paramSet(0), shown);
    EXPECT_EQ(s.state.config.paramSet(1), factory.paramSet(1));
    EXPECT_EQ(s.state.config.teachTable(0), factory.teachTable(0));
    EXPECT_EQ(s.state.config.teachTable(1), factory.teachTable(1));
    EXPECT_EQ(s.control<QLabel>("TEXTversion")->text(), "V2.1");
}

TEST(StartUp, ConfigurationIsWrittenOnCloseAndReadBackUnchanged) {
    WindowSession s;
    s.writeConfig(kQuickSerialConfig);
    s.start();
    EXPECT_EQ(s.state.comPort, 200);
    EXPECT_EQ(s.state.baudIndex, 2);
    EXPECT_EQ(s.state.ipAddress, "10.1.2.3");
    EXPECT_EQ(control<QComboBox>(s.window(), "STRINGipAddress")->count(), 3);
    EXPECT_EQ(s.window().size(), QSize(980, 660));
    s.close();
    const std::string first = s.readFile(s.configPath);

    IniDocument ini;
    ASSERT_TRUE(readIniFile(s.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("CONNECTION", "RS232 PORT").value, 200);
    EXPECT_EQ(ini.getInt("CONNECTION", "RS232 BAUDRATE").value, 2);
    EXPECT_EQ(ini.getString("CONNECTION", "PORT NUMBER"), "5001");
    EXPECT_EQ(ini.getString("IP ADDRESSES", "IP ADDR 2"), "sensor-a");
    EXPECT_EQ(ini.getInt("APPLICATION", "Panel width").value, 980);
    EXPECT_EQ(ini.getInt("APPLICATION", "Panel max").value, 0);

    WindowSession again;
    again.writeConfig(first);
    again.start();
    again.close();
    EXPECT_EQ(again.readFile(again.configPath), first);
}

TEST(StartUp, DamagedOrUnreadableConfigurationNeverStopsTheStart) {
    {
        WindowSession s;
        s.writeConfig(
            std::string("\x01\x02 junk\n[CONNECTION]\nCOMM TYPE = 7\nRS232 PORT = abc\n"
                        "RS232 BAUDRATE = 9\n[IP ADDRESSES]\nLIST ITEMS = many\n",
                        90));
        s.start();
        EXPECT_EQ(s.state.linkKind, LinkKind::Rs232);
        EXPECT_EQ(s.state.comPort, 1);
        EXPECT_EQ(s.state.baudIndex, 4);
        EXPECT_EQ(s.state.portNumberText, "5000");
        EXPECT_EQ(control<QComboBox>(s.window(), "STRINGipAddress")->count(), 0);
    }
    {
        WindowSession s;
        std::filesystem::create_directory(s.configPath);
        s.start();
        EXPECT_EQ(s.state.comPort, 1);
        EXPECT_TRUE(lastCommandLine(s.window()).contains("Configuration file not read"));
        EXPECT_FALSE(connectionLog(s.window()).contains("Configuration file not read"));
        s.close();
        EXPECT_TRUE(std::filesystem::is_directory(s.configPath));
    }
}

}  // namespace
}  // namespace kavrel::test
