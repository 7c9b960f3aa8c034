#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "core/protocol/orders.h"
#include "link/link.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Commands pressed while a loop runs over a link whose replies come late: the screen-rate
// redraw fires inside every reply wait, also inside the waits of the commands the loop serves.
class ServedCommandsTest : public LoggingSensorLoopTest {
  protected:
    long ordersOf(std::uint8_t order) const {
        const std::vector<int> orders = loggedOrders(logPath_);
        return std::count(orders.begin(), orders.end(), order);
    }
};

// TEACH and RESET pressed during RUN, ten times each, the replies to them 40 ms late: each press
// shows the command's own texts letter for letter, in STRINGstatus and on the last-command line.
TEST_F(ServedCommandsTest, TeachAndResetServedByARunningLoopShowTheirOwnTexts) {
    control<QSpinBox>(w(), "NUMrow")->setValue(3);
    struct Case {
        const char* button;
        const char* status;
        const char* lastCommand;
    };
    const Case cases[] = {
        {"ButtonTeach", "TEACH new spectrum ... -> Ok!", "TEACH: TEACH new spectrum ... -> Ok!"},
        {"ButtonReset", "RESET RAM-spectra: 3  -> Ok!", "RESET: RESET RAM-spectra: 3  -> Ok!"},
    };
    QLineEdit* last = control<QLineEdit>(w(), "STRINGlastCommand");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        constexpr int kPresses = 10;
        constexpr int kPressDelayMs = 3;
        int presses = 0;
        std::vector<QString> lastCommands;
        std::vector<QString> shownWhenServed;
        bool waiting = false;
        bool pressed = false;
        // The loop's arrow shown while the served command waited for its reply.
        std::vector<QString> drawnWhileServed;
        // A press once the previous one has been served and the loop has shown a cycle since,
        // landing inside the next cycle's reply wait: that cycle comes within a frame of the one
        // shown, so it is held for the end of the frame, which falls into the served command's
        // own wait, whose reply comes 40 ms late.
        const QMetaObject::Connection driver =
            QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged, &w(),
                             [&](const QString& text) {
                                 if (pressed && s_.state.teachRequest == 0 &&
                                     s_.state.resetRequest == 0 && isLineOk(text))
                                     drawnWhileServed.push_back(text);
                                 if (waiting || presses == kPresses || !isLineOk(text)) return;
                                 ++presses;
                                 waiting = true;
                                 QTimer::singleShot(kPressDelayMs, &w(), [&] {
                                     control<QPushButton>(w(), c.button)->click();
                                     pressed = true;
                                     sim_->control("fault late-reply=40");
                                 });
                             });
        const QMetaObject::Connection served =
            QObject::connect(last, &QLineEdit::textChanged, &w(), [&](const QString& text) {
                if (text.endsWith(QStringLiteral("waiting for the running loop"))) return;
                lastCommands.push_back(text);
                shownWhenServed.push_back(w().statusLine());
                waiting = false;
                pressed = false;
                sim_->control("fault off");
            });
        const WhenReady stop([&] { return presses == kPresses && !waiting; },
                             [this] { control<QPushButton>(w(), "BTNStop")->click(); });
        statuses_.clear();
        control<QPushButton>(w(), "BTNRun")->click();
        QObject::disconnect(driver);
        QObject::disconnect(served);
        ASSERT_TRUE(stop.done());
        ASSERT_EQ(lastCommands.size(), static_cast<std::size_t>(kPresses));
        for (const QString& text : lastCommands) EXPECT_EQ(text.toStdString(), c.lastCommand);
        for (const QString& text : shownWhenServed) EXPECT_EQ(text.toStdString(), c.status);
        EXPECT_TRUE(drawnWhileServed.empty()) << drawnWhileServed.front().toStdString();
        for (const QString& text : statuses_)
            EXPECT_FALSE(text.endsWith(" -> Ok!") && text != QString::fromLatin1(c.status))
                << text.toStdString();
    }
}

// HARDWARE INFO FILE and CHANGE BAUDRATE stop the loop with their press; their commit, which
// lands while the loop's last exchange waits, is carried out once that exchange is over.
TEST_F(ServedCommandsTest, HardwareInfoPressedDuringALoopIsDoneOnce) {
    const std::string path = s_.dir.file("hw.ini");
    s_.dialogs.fileAnswers.push_back({2, path});
    sim_->control("fault late-reply=300");
    const WhenReady press(
        [this] { return cycles() >= 1 && w().link().exchangeInProgress(); },
        [this] { control<QPushButton>(w(), "CBTNGenerateHardwareInfo")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(press.done());
    sim_->control("fault off");
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(path); }));
    EXPECT_TRUE(waitFor([&] { return !w().link().exchangeInProgress(); }));
    EXPECT_EQ(s_.state.loopState, kLoopIdle);
    EXPECT_EQ(ordersOf(ORDER_HW_INFO_FILE), 1);
    EXPECT_EQ(s_.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(w().statusLine(), "Transmission [HW-INFO-FILE] successful!");
}

TEST(ServedCommandsSerial, ChangeBaudRatePressedDuringALoopIsDoneOnce) {
    WindowSession s;
    const std::string pty = s.dir.file("sensor-tty");
    const std::string logPath = s.dir.file("requests.log");
    sim::testing::SimProcess sim({"--pty", pty, "--log", logPath});
    ASSERT_TRUE(sim.ready()) << "kavrel-sim did not start";
    s.writeConfig(configMappingComPortTo(pty));
    s.start();
    MainWindow& w = s.window();
    connectOverPseudoTerminal(s);
    ASSERT_EQ(s.state.comOpenResult, 1);
    const auto guard = guardLoops(s);
    setRingValue(s.control<QComboBox>("DROPBaudRate"), 2);
    sim.control("fault late-reply=300");
    const WhenReady press(
        [&] { return s.state.loopState == kLoopRunning && w.link().exchangeInProgress(); },
        [&] { s.control<QPushButton>("CBTNChangeBaudRate")->click(); });
    s.control<QPushButton>("BTNRun")->click();
    ASSERT_TRUE(press.done());
    sim.control("fault off");
    EXPECT_TRUE(waitFor([&] {
        return connectionLog(w).contains("Baudrate-change OK!") && !w.link().exchangeInProgress();
    })) << connectionLog(w).toStdString();
    const std::vector<int> orders = loggedOrders(logPath);
    EXPECT_EQ(std::count(orders.begin(), orders.end(), ORDER_SET_BAUDRATE), 1);
    EXPECT_EQ(connectionLog(w).count("Baudrate-change OK!"), 1);
    EXPECT_EQ(s.state.baudIndex, 2);
    s.control<QPushButton>("BTNGet")->click();
    EXPECT_EQ(w.statusLine(), "Teach-Table-Set0: Frame received! - Line Ok!");
}

}  // namespace
}  // namespace kavrel::test
