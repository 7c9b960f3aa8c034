// The connection page's list of serial devices, which maps a COM number to the device chosen,
// and its wire-trace option. A pseudo-terminal is not among the devices the system lists, so
// the list is given here: the simulator's pseudo-terminal behind a by-id name made for it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "core/files/configuration_file.h"
#include "link/link.h"
#include "window/connection_page.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

void chooseRs232Port(MainWindow& w, int port) {
    setRingValue(control<QComboBox>(w, "DROPComType"), 0);
    w.connectionPage().CC_DROPComType(Event::Commit);
    control<QSpinBox>(w, "NUMrs232comport")->setValue(port);
}

TEST(ConnectionPorts, ChoosingAListedDeviceMapsTheComNumberByItsByIdName) {
    WindowSession s;
    const std::string pty = s.dir.file("sensor-tty");
    auto sim = startSimulator(pty);
    ASSERT_TRUE(sim);
    std::filesystem::create_directory(s.dir.file("by-id"));
    const std::string byId = s.dir.file("by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0");
    std::filesystem::create_symlink(pty, byId);
    const std::vector<SerialPortEntry> listed = {
        {pty, "ftdi_sio", "FTDI", "FT232R USB UART", "A1B2", byId},
        {"/dev/ttyS4", "serial", "", "", "", ""},
    };
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    w.connectionPage().setSerialPortSource([&] { return listed; });
    chooseRs232Port(w, 7);

    QComboBox* devices = control<QComboBox>(w, "DROPserialDevices");
    ASSERT_EQ(devices->count(), 3);
    EXPECT_EQ(devices->itemText(1).toStdString(), describeSerialPort(listed[0]));
    for (const char* part : {"ftdi_sio", "FTDI", "FT232R USB UART", "A1B2",
                             "usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"})
        EXPECT_TRUE(devices->itemText(1).contains(QString::fromLatin1(part))) << part;
    EXPECT_EQ(control<QLabel>(w, "TEXTcomDevice")->text(), QStringLiteral("/dev/ttyS6"));

    // The user picks the first device from the list with the keyboard.
    devices->setFocus();
    QTest::keyClick(devices, Qt::Key_Down);
    EXPECT_EQ(control<QLabel>(w, "TEXTcomDevice")->text().toStdString(), byId);
    EXPECT_TRUE(
        linkEvents(w).contains(QString::fromStdString("COM7 is " + byId + " (" + pty + ")\n")));
    EXPECT_FALSE(connectionLog(w).contains(QStringLiteral("COM7 is ")));
    const ConfigurationRead written = readConfigurationFile(s.configPath, {});
    ASSERT_EQ(written.source, ConfigurationSource::File);
    EXPECT_EQ(written.values.serialDevices.devices.at(7), byId);
    EXPECT_NE(s.readFile(s.configPath).find("[SERIAL DEVICES]\r\nCOM7 = \"" + byId + "\"\r\n"),
              std::string::npos);

    // The number now opens the sensor through its by-id name.
    control<QPushButton>(w, "CBTNTryToConnect")->click();
    EXPECT_EQ(s.state.comOpenResult, 1);
    EXPECT_EQ(w.link().openDevicePath(), byId);

    // A device without a by-id name is mapped by its own path. (The list starts from the first
    // device, whatever the connect showed in it.)
    devices->setCurrentIndex(1);
    QTest::keyClick(devices, Qt::Key_Down);
    EXPECT_EQ(control<QLabel>(w, "TEXTcomDevice")->text(), QStringLiteral("/dev/ttyS4"));
    control<QSpinBox>(w, "NUMrs232comport")->setValue(3);
    devices->setCurrentIndex(2);
    QTest::keyClick(devices, Qt::Key_Up);
    const std::string config = s.readFile(s.configPath);

    // The next start reads the mapping back.
    WindowSession next;
    next.writeConfig(config);
    next.start();
    chooseRs232Port(next.window(), 7);
    EXPECT_EQ(control<QLabel>(next.window(), "TEXTcomDevice")->text(),
              QStringLiteral("/dev/ttyS4"));
    control<QSpinBox>(next.window(), "NUMrs232comport")->setValue(3);
    EXPECT_EQ(control<QLabel>(next.window(), "TEXTcomDevice")->text().toStdString(), byId);
}

TEST(ConnectionPorts, WithNoDeviceTheListSaysSo) {
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    s.window().connectionPage().setSerialPortSource([] { return std::vector<SerialPortEntry>{}; });
    QComboBox* devices = control<QComboBox>(s.window(), "DROPserialDevices");
    ASSERT_EQ(devices->count(), 1);
    EXPECT_EQ(devices->itemText(0), QStringLiteral("no devices"));
}

TEST(ConnectionPorts, WireTraceGoesToTheStateFolderOrToTheChosenFile) {
    WindowSession s;
    auto sim = startSimulator();
    ASSERT_TRUE(sim);
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    QCheckBox* trace = control<QCheckBox>(w, "CHECKwireTrace");
    ASSERT_FALSE(s.state.stateDir.empty());
    const std::string beside =
        (std::filesystem::path(s.state.stateDir) / "KAVREL-Zezir-wire-trace.txt").string();

    trace->click();
    EXPECT_TRUE(w.link().tracing());
    EXPECT_TRUE(linkEvents(w).contains(
        QString::fromStdString("Wire trace to " + beside + " (in the program's state folder)\n")));
    connectOverTcp(s, sim->tcpPort());
    ASSERT_EQ(s.state.tcpConnectResult, 1);
    trace->click();
    EXPECT_FALSE(w.link().tracing());
    EXPECT_TRUE(
        linkEvents(w).endsWith(QString::fromStdString("Wire trace ended: " + beside + "\n")));
    EXPECT_NE(s.readFile(beside).find("ORDER_ECHO"), std::string::npos);

    const std::string chosen = s.dir.file("chosen-trace.txt");
    s.dialogs.fileAnswers.push_back({2, chosen});
    control<QPushButton>(w, "CBTNtraceFile")->click();
    ASSERT_EQ(s.dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(s.dialogs.fileRequests[0].forSaving);
    trace->click();
    EXPECT_TRUE(linkEvents(w).contains(
        QString::fromStdString("Wire trace to " + chosen + " (chosen file)\n")));
    control<QPushButton>(w, "BTNGet")->click();
    trace->click();
    EXPECT_NE(s.readFile(chosen).find("ORDER_"), std::string::npos);

    // A file that cannot be written leaves the box unticked and says why.
    s.dialogs.fileAnswers.push_back({2, s.dir.file("no-such-folder/trace.txt")});
    control<QPushButton>(w, "CBTNtraceFile")->click();
    trace->click();
    EXPECT_FALSE(trace->isChecked());
    EXPECT_FALSE(w.link().tracing());
    EXPECT_TRUE(linkEvents(w).endsWith(QString::fromStdString(
        "Wire trace cannot be written: " + s.dir.file("no-such-folder/trace.txt") + "\n")));
}

}  // namespace
}  // namespace kavrel::test
