// A serial port that does not open: the status line and the connection log keep the open error
// text, and the last-command line and the port indicator's tooltip say why, naming the device.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <string>

#include "window_session.h"

namespace kavrel::test {
namespace {

std::string lastCommand(MainWindow& w) {
    return control<QLineEdit>(w, "STRINGlastCommand")->text().toStdString();
}
std::string portTooltip(MainWindow& w) {
    return control<QSpinBox>(w, "NUMcomPortIndicator")->toolTip().toStdString();
}

TEST(SerialOpenFailure, AMissingDeviceIsNamedBesideTheStatusText) {
    WindowSession s;
    // A device of this test's own: the port's lock file is by the device's name, and tests that
    // run at the same time open COM 200's /dev/ttyS199.
    const std::string absent = s.dir.file("absent-tty");
    s.writeConfig(
        "[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 7\r\n[SERIAL DEVICES]\r\nCOM7 = \"" +
        absent + "\"\r\n");
    s.start();
    MainWindow& w = s.window();
    const std::string reason = absent + ": no such device (is the adapter plugged in?).";
    // At start-up, and again from Try-to-connect.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(w.statusLine(), "No serial port found") << attempt;
        EXPECT_EQ(lastCommand(w), "OPEN COM7 failed: " + reason) << attempt;
        EXPECT_EQ(portTooltip(w), reason) << attempt;
        EXPECT_FALSE(connectionLog(w).contains("no such device")) << attempt;
        EXPECT_TRUE(linkEvents(w).contains(QString::fromStdString(reason))) << attempt;
        control<QPushButton>(w, "CBTNTryToConnect")->click();
    }
}

TEST(SerialOpenFailure, APortAnotherProgramHoldsIsInUseAndAnOpenLaterClearsTheTooltip) {
    WindowSession s;
    const std::string pty = s.dir.file("sensor-tty");
    auto sim = startSimulator(pty);
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    s.writeConfig(configMappingComPortTo(pty));
    s.start();
    MainWindow& w = s.window();

    // Another program holds the port: the port's lock file and the terminal's exclusive mode.
    QSerialPort other(QString::fromStdString(pty));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite)) << other.errorString().toStdString();
    control<QSpinBox>(w, "NUMrs232comport")->setValue(kPseudoTerminalComPort);
    control<QPushButton>(w, "CBTNTryToConnect")->click();
    EXPECT_NE(s.state.comOpenResult, 1);
    EXPECT_EQ(w.statusLine(), "Cannot open port");
    const std::string reason = pty + ": in use by another program; close that program first.";
    EXPECT_EQ(lastCommand(w), "OPEN COM7 failed: " + reason);
    EXPECT_EQ(portTooltip(w), reason);
    EXPECT_TRUE(connectionLog(w).endsWith("Cannot open port\n"));

    other.close();
    control<QPushButton>(w, "CBTNTryToConnect")->click();
    ASSERT_EQ(s.state.comOpenResult, 1);
    EXPECT_EQ(portTooltip(w), pty);
}

}  // namespace
}  // namespace kavrel::test
