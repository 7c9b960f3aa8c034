/*
 * Checks what the main window holds right after a start: connection settings, brand band, first
 * page and configuration file. All tests but one, which calls ShowBrand on a bare frame, run a
 * WindowSession. There the order matters: a configuration or a start port is put in place first,
 * start() then takes it up, and close() writes the settings back. The checks compare s.state with
 * the widgets, so a value that reaches only one of the two shows up.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>

#include "core/ini/ini_file.h"
#include "link/link.h"
#include "sim/sensor_memory.h"
#include "window/brand_area.h"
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
    // No configuration was written for this session, so the values below are the built-in
    // defaults. The same ones return in the damaged-file test, where unusable entries fall back to
    // them.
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
    // MainPage values double as tab indexes, so reordering the enum without the tabs would make
    // this check look at another page.
    EXPECT_FALSE(
        control<QTabWidget>(w, "TABmain")->isTabVisible(static_cast<int>(MainPage::Hidden)));
    EXPECT_EQ(w.windowTitle(), "KAVREL-Series CONTROL-PANEL");
    EXPECT_EQ(w.focusWidget(), control<QPushButton>(w, "BTNStop"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("twiddle_float_128.h")));
    EXPECT_TRUE(std::filesystem::exists(s.dir.file("twiddle_float_64.h")));
}

// The order counts: the font check pairs this array with its point sizes by index, so the product
// name has to stay fourth.
const char* const kBrandLabels[] = {"TEXTbrandLine1", "TEXTbrandLine2", "TEXTbrandLine3",
                                    "TEXTproductName", "TEXTversion"};

TEST(StartUp, BrandBandCarriesTheNameVersionAndBuildTooltip) {
    WindowSession s;
    s.writeConfig(kQuickSerialConfig);
    s.start();
    auto* version = s.control<QLabel>("TEXTversion");
    auto* name = s.control<QLabel>("TEXTproductName");
    // Stops the test here, because both pointers are dereferenced below.
    ASSERT_TRUE(version && name);
    EXPECT_EQ(version->text(), "V2.1");
    EXPECT_EQ(name->text(), "KAVREL-Zezir");
    EXPECT_EQ(name->pos(), QPoint(300, 33));
    EXPECT_EQ(version->y(), 39);
    // A lower bound instead of a fixed place, since the width of drawn text depends on the fonts
    // of the machine. The logo's left edge is checked in the same way.
    EXPECT_GE(version->x(), 440);
    const int points[] = {11, 11, 11, 18, 11};
    for (std::size_t i = 0; i < std::size(kBrandLabels); ++i) {
        const QLabel* label = s.control<QLabel>(kBrandLabels[i]);
        ASSERT_NE(label, nullptr) << kBrandLabels[i];
        EXPECT_EQ(label->toolTip(), "Build: V2.1.1  02/Dec/2016") << kBrandLabels[i];
        EXPECT_EQ(label->font().pointSize(), points[i]) << kBrandLabels[i];
    }
    EXPECT_EQ(s.control<QLabel>("TEXTbrandLine1")->pos(), QPoint(15, 10));
    const QLabel* logo = control<QLabel>(s.window(), "PICTlogo");
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(logo->y(), 10);
    EXPECT_GE(logo->x(), 500);
}

// The texts at their point sizes are wider and taller than the entry's places allow for: none
// runs into another or into the logo, and the band holds them all.
TEST(StartUp, BrandTextsNeitherOverlapNorLeaveTheBand) {
    WindowSession s;
    s.writeConfig(kQuickSerialConfig);
    s.start();
    const QWidget* band = s.control<QWidget>("DECORbrand");
    // Five labels and the logo make six rectangles; starting j at i + 1 compares each pair once,
    // 15 pairs in all.
    std::vector<std::pair<const char*, QRect>> placed;
    for (const char* label : kBrandLabels)
        placed.emplace_back(label, s.control<QLabel>(label)->geometry());
    placed.emplace_back("PICTlogo", s.control<QLabel>("PICTlogo")->geometry());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // geometry() is relative to the parent and rect() to the band itself, so this comparison
        // holds only while labels and logo are direct children of the band.
        EXPECT_TRUE(band->rect().contains(placed[i].second)) << placed[i].first;
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                << placed[i].first << " and " << placed[j].first;
    }
}

// Where the texts have room, each stands where its entry puts it, and the band keeps its height.
TEST(StartUp, BrandTextsWithRoomKeepTheirPlaces) {
    // The panel owns the band and the band owns the logo, so leaving the scope frees them without
    // a delete.
    QWidget panel;
    auto* band = new QFrame(&panel);
    band->setFixedSize(900, 62);
    auto* logo = new QLabel(band);
    BrandEntry roomy = ourBrand();
    // Single letters at 8 points leave room: the lines start 20 pixels apart, the last one 20
    // above the band's lower edge (62 - 42), and name, version and logo stand 300 pixels from each
    // other.
    roomy.lines = {{{"A", 15, 2, 8}, {"B", 15, 22, 8}, {"C", 15, 42, 8}}};
    roomy.name = {"", 100, 10, 8};
    roomy.version = {"", 400, 10, 8};
    roomy.logoLeft = 700;
    AppState state;
    state.productName = "N";
    state.versionText = "V";
    ShowBrand(band, logo, state, roomy);
    const std::pair<const char*, QPoint> places[] = {
        {"TEXTbrandLine1", {15, 2}},    {"TEXTbrandLine2", {15, 22}}, {"TEXTbrandLine3", {15, 42}},
        {"TEXTproductName", {100, 10}}, {"TEXTversion", {400, 10}},
    };
    for (const auto& [label, place] : places)
        EXPECT_EQ(band->findChild<QLabel*>(label)->pos(), place) << label;
    EXPECT_EQ(logo->pos(), QPoint(700, 10));
    EXPECT_EQ(band->height(), 62);
}

TEST(StartUp, ConnectsOverTcpOnTheStartPortWhateverThePortTextAndReadsBothSets) {
    auto sim = startSimulator();
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    // With equal ports the checks below could not tell the start port from the port text in the
    // file.
    ASSERT_NE(sim->tcpPort(), 6001);
    WindowSession s;
    // Has to be set before start(), which connects on this port.
    s.startTcpPort = sim->tcpPort();
    s.writeConfig(
        "[CONNECTION]\r\nCOMM TYPE = 1\r\nIP ADDRESS = \"127.0.0.1\"\r\nPORT NUMBER = "
        "\"6001\"\r\n");
    s.start();
    MainWindow& w = s.window();
    EXPECT_EQ(s.state.tcpConnectResult, 1);
    EXPECT_EQ(s.state.tcpPort, sim->tcpPort());
    // The text from the file is kept as it was read, though the link uses another port; the two
    // fields are independent here.
    EXPECT_EQ(s.state.portNumberText, "6001");
    // The page's port field says 6001; what the link uses is shown beside the statistics and on
    // the address indicator.
    const QString inUse = QStringLiteral("IN USE: TCP 127.0.0.1:%1").arg(sim->tcpPort());
    EXPECT_EQ(control<QLineEdit>(w, "StringPortNumber")->text(), "6001");
    EXPECT_EQ(control<QLabel>(w, "TEXTlinkInUse")->text(), inUse);
    EXPECT_EQ(control<QLineEdit>(w, "STRINGipAddressIndicator")->toolTip(), inUse);
    // A start that connects opens the first parameter page, where one without a sensor stays on
    // the connection page.
    EXPECT_EQ(w.activeMainPage(), MainPage::PA1);
    EXPECT_EQ(control<QTabWidget>(w, "TABdisplay")->currentIndex(), 0);
    EXPECT_EQ(w.statusLine().toStdString(), s.state.versionText);
    EXPECT_FALSE(control<QComboBox>(w, "STRINGipAddress")->isHidden());
    EXPECT_TRUE(control<QComboBox>(w, "DROPBaudRate")->isHidden());

    const SensorConfiguration factory = sim::factoryConfiguration();
    // Set 0 is expected in its normalised form, while set 1 and both teach tables have to match
    // the factory data exactly.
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
    // The entries added in kQuickSerialConfig hold no RS232 port, so 200 comes from
    // kNoSensorConfig; the default would be 1.
    EXPECT_EQ(s.state.comPort, 200);
    EXPECT_EQ(s.state.baudIndex, 2);
    EXPECT_EQ(s.state.ipAddress, "10.1.2.3");
    EXPECT_EQ(control<QComboBox>(s.window(), "STRINGipAddress")->count(), 3);
    EXPECT_EQ(s.window().size(), QSize(980, 660));
    s.close();
    // This is the text the program wrote, not the one the test supplied. Only the program's own
    // output has to survive a second round unchanged, so the layout of the input does not matter.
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
        // The explicit length of 90 ends the text inside its last line, after "LIST", so the file
        // also breaks off in the middle of an entry.
        s.writeConfig(
            std::string("\x01\x02 junk\n[CONNECTION]\nCOMM TYPE = 7\nRS232 PORT = abc\n"
                        "RS232 BAUDRATE = 9\n[IP ADDRESSES]\nLIST ITEMS = many\n",
                        90));
        s.start();
        // Each bad entry falls back by itself: link type 7 to RS232, port "abc" to 1 and baud
        // index 9 to 4.
        EXPECT_EQ(s.state.linkKind, LinkKind::Rs232);
        EXPECT_EQ(s.state.comPort, 1);
        EXPECT_EQ(s.state.baudIndex, 4);
        EXPECT_EQ(s.state.portNumberText, "5000");
        EXPECT_EQ(control<QComboBox>(s.window(), "STRINGipAddress")->count(), 0);
    }
    {
        WindowSession s;
        // A directory under the file's name exists but cannot be read as a file, which is a
        // different case from a missing file.
        std::filesystem::create_directory(s.configPath);
        s.start();
        EXPECT_EQ(s.state.comPort, 1);
        // The message belongs on the last-command line only; the connection log stays free of it.
        EXPECT_TRUE(lastCommandLine(s.window()).contains("Configuration file not read"));
        EXPECT_FALSE(connectionLog(s.window()).contains("Configuration file not read"));
        s.close();
        // Closing must not replace or remove what stands at the configuration path.
        EXPECT_TRUE(std::filesystem::is_directory(s.configPath));
    }
}

}  // namespace
}  // namespace kavrel::test
