// The access value of the hardware-information order comes from the configuration file.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "window/connection_page.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// The hardware-information requests (order 0xC2) in a simulator's request log, as hex lines.
std::vector<std::string> hwInfoRequests(const std::string& logPath) {
    // Keeps only the lines that begin with 55 C2, so the tests can count these requests whatever
    // else the window sends.
    std::vector<std::string> requests;
    for (const std::string& line : testing::loggedRequests(logPath))
        if (line.rfind("55 C2 ", 0) == 0) requests.push_back(line);
    return requests;
}

// Pairs a simulator that checks the access value with a window connected to it.
// startSensorAndWindow() has to run before the other helper, which needs the open window.
class AccessSettingTest : public ::testing::Test {
  protected:
    // A sensor that answers order 0xC2 only with access value 0x1234.
    void startSensorAndWindow(const std::string& configText) {
        logPath_ = s_.dir.file("requests.log");
        sim_ = startLoggingSimulator(logPath_, {"--access", "0x1234"});
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        // Written before start(), so that start-up finds this text.
        s_.writeConfig(configText);
        s_.start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
    }

    std::string generateHardwareInfo() {
        // The file name is queued before the click, because the dialog asks for it while the click
        // is handled.
        s_.dialogs.fileAnswers.push_back({2, s_.dir.file("hw.ini")});
        control<QPushButton>(s_.window(), "CBTNGenerateHardwareInfo")->click();
        return s_.window().statusLine().toStdString();
    }

    // Declared before s_, so the window session is destroyed first, while the simulator still
    // runs.
    std::unique_ptr<sim::testing::SimProcess> sim_;
    std::string logPath_;
    WindowSession s_;
};

TEST_F(AccessSettingTest, ConfiguredValueReachesTheSensorAndStaysInTheFile) {
    startSensorAndWindow(std::string(kNoSensorConfig) + "[OPTIONS]\r\nHWINFO ACCESS = 0x1234\r\n");
    EXPECT_EQ(generateHardwareInfo(), "Transmission [HW-INFO-FILE] successful!");
    const std::vector<std::string> sent = hwInfoRequests(logPath_);
    ASSERT_EQ(sent.size(), 1u);
    // The argument travels low byte first, so 0x1234 shows as 34 12. Four bytes in hex with three
    // blanks make the 11 characters compared.
    EXPECT_EQ(sent[0].substr(0, 11), "55 C2 34 12");

    // The file is read after the close, so the check covers what the window wrote back.
    s_.close();
    EXPECT_NE(s_.readFile(s_.configPath).find("[OPTIONS]\r\nHWINFO ACCESS = 0x1234\r\n"),
              std::string::npos)
        << s_.readFile(s_.configPath);
}

TEST_F(AccessSettingTest, WithoutTheKeyTheShippedDefaultIsSentAndNoKeyIsAdded) {
    startSensorAndWindow(std::string(kNoSensorConfig));
    // The simulator wants 0x1234 but gets 0x5A3C, sent as 3C 5A, hence the error text.
    EXPECT_EQ(generateHardwareInfo(), "Transmission error [GENERATE HW-INFO-FILE]!");
    const std::vector<std::string> sent = hwInfoRequests(logPath_);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 11), "55 C2 3C 5A");

    s_.close();
    EXPECT_EQ(s_.readFile(s_.configPath).find("HWINFO ACCESS"), std::string::npos);
}

}  // namespace
}  // namespace kavrel::test
