/*
 * Checks what happens to a sensor command by the moment it is given: run at once, left for a
 * running loop, or refused while an exchange waits for its reply. Queueing a command marks a
 * request in the session's shared state, and serving turns the waiting requests into orders on the
 * link. The tests judge this by the log of requests sent, comparing it with a count taken earlier,
 * and by the texts the window shows.
 */
#include "window/sensor_commands.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "core/protocol/orders.h"
#include "core/protocol/sensor_command_rules.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "support/waits.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class SensorCommandsTest : public LoggingSensorTest {
  protected:
    SensorCommands& commands() { return s_.window().sensorCommands(); }
    std::vector<LoggedRequest> onWireSince(std::size_t count) const {
        const std::vector<LoggedRequest> all = testing::loggedOrdersAndArguments(logPath_);
        // The start is clamped to the log's length, so a count beyond its end gives an empty list
        // instead of an iterator past the end. With 5 requests logged and a count of 3, the last 2
        // are returned.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }
    std::size_t onWire() const { return testing::loggedOrdersAndArguments(logPath_).size(); }
};

TEST_F(SensorCommandsTest, ALoopServesAQueuedResetWithTheArgumentItCarries) {
    // Only the state says that a loop runs; the test stands in for the loop by calling serveQueued
    // itself, so it decides when the request is served.
    s_.state.loopState = kLoopRunning;
    ASSERT_EQ(commands().route(SensorCommand::ClearTable), CommandRoute::QueueForLoop);
    const std::size_t before = onWire();
    commands().queue(SensorCommand::ClearTable, ARG_RESET_ALL_SET0);
    EXPECT_EQ(s_.state.resetRequest, 1);
    EXPECT_EQ(onWire(), before) << "queued, not sent";
    // The row changes between queueing and serving, so a reset that fell back on the current row
    // would be logged with 3.
    s_.state.currentRow = 3;
    commands().serveQueued([] {});
    EXPECT_EQ(s_.state.resetRequest, 0);
    EXPECT_EQ(onWireSince(before),
              (std::vector<LoggedRequest>{{ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET0}}));

    // A reset without an argument resets the row current when the loop serves it, and a carried
    // argument is used only once.
    commands().queue(SensorCommand::ResetSpectra);
    // Set after queueing, so the logged 2 proves that the row is read at serving time and not at
    // the press.
    s_.state.currentRow = 2;
    commands().serveQueued([] {});
    // The offset of 1 skips the reset already checked above.
    EXPECT_EQ(onWireSince(before + 1), (std::vector<LoggedRequest>{{ORDER_RESET_SPECTRA, 2}}));
}

TEST_F(SensorCommandsTest, LoopRequestsAreServedInOrderWithTheTaughtRowShown) {
    s_.state.loopState = kLoopRunning;
    s_.state.currentRow = 1;
    // Queued as Teach, Send, reset but expected on the wire as Send, Teach, reset: the serving
    // order is fixed and does not follow the presses.
    for (SensorCommand c : {SensorCommand::Teach, SensorCommand::Send, SensorCommand::ClearRow})
        commands().queue(c);
    const std::size_t before = onWire();
    int taught = 0;
    commands().serveQueued([&taught] { ++taught; });
    // Send writes the set and its table to RAM; Teach and the reset take the current row.
    const int teachArgument = PlanTeach(1, 0, s_.state.maxVecGroup).argument;
    EXPECT_EQ(onWireSince(before), (std::vector<LoggedRequest>{{ORDER_SEND_RAM, ARG_PARAMS_SET0},
                                                               {ORDER_SEND_RAM, ARG_TABLE_SET0},
                                                               {ORDER_TEACH, teachArgument},
                                                               {ORDER_RESET_SPECTRA, 1}}));
    // Three commands are served, but the callback runs once, for the Teach.
    EXPECT_EQ(taught, 1);
    EXPECT_EQ(s_.state.sendRequest + s_.state.teachRequest + s_.state.resetRequest, 0);
}

TEST_F(SensorCommandsTest, ACommandRunAtOnceLeavesNoRequestOfItsKindWaiting) {
    // A request left over in the state while no loop runs; running the same kind of command
    // directly must clear it, or a later loop would reset a second time.
    s_.state.resetRequest = 1;
    ASSERT_EQ(commands().route(SensorCommand::ClearRow), CommandRoute::RunNow);
    const OperationResult result = commands().runNow(SensorCommand::ClearRow, [this](Link& link) {
        return ResetSpectra(link, 1, s_.state.currentSet);
    });
    EXPECT_EQ(result.outcome, Outcome::Done);
    EXPECT_EQ(s_.state.resetRequest, 0);
}

TEST_F(SensorCommandsTest, WhileAnExchangeWaitsOnlyTheLoopsCommandsGetThrough) {
    // The reply comes 800 ms late and the timer fires after 200 ms, so its lambda runs inside the
    // Get's reply wait. The timer must be set before the click, which returns only when that wait
    // is over.
    sim_->control("fault late-reply=800");
    std::vector<CommandRoute> idle;
    std::vector<CommandRoute> running;
    std::vector<std::string> said;
    std::string statusText;
    QString statusBefore;
    QString statusAfter;
    QColor saidColour;
    QTimer::singleShot(200, &s_.window(), [&] {
        statusText = s_.state.statusText;
        statusBefore = s_.window().statusLine();
        for (SensorCommand c : {SensorCommand::Send, SensorCommand::Teach, SensorCommand::Direct}) {
            idle.push_back(commands().route(c));
            if (c != SensorCommand::Direct)
                said.push_back(lastCommandLine(s_.window()).toStdString());
        }
        if (commands().refuseWhileExchangeWaits("RUN"))
            said.push_back(lastCommandLine(s_.window()).toStdString());
        // Read while the wait lasts, when the last refusal is still the text on the line.
        saidColour =
            control<QLineEdit>(s_.window(), "STRINGlastCommand")->palette().color(QPalette::Text);
        statusAfter = s_.window().statusLine();
        s_.state.loopState = kLoopTimedOut;
        for (SensorCommand c : {SensorCommand::Send, SensorCommand::Teach, SensorCommand::Direct})
            running.push_back(commands().route(c));
        // Put back before the lambda returns, so the waiting Get ends with the loop state it
        // started with.
        s_.state.loopState = kLoopIdle;
        EXPECT_EQ(s_.state.statusText, statusText) << "the busy text is shown, not kept";
    });
    control<QPushButton>(s_.window(), "BTNGet")->click();
    EXPECT_EQ(idle, (std::vector<CommandRoute>(3, CommandRoute::RefuseBusy)));
    // Each refusal names its command on the last-command line, red; the status line keeps the
    // waiting Get's text.
    const std::string busy = kLinkBusyText;
    EXPECT_EQ(said, (std::vector<std::string>{"SEND refused: " + busy, "TEACH refused: " + busy,
                                              "RUN refused: " + busy}));
    EXPECT_EQ(saidColour, QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(statusAfter, statusBefore);
    // After a loop's time-out Send and Teach wait for the next loop; the rest is refused.
    EXPECT_EQ(running,
              (std::vector<CommandRoute>{CommandRoute::QueueForLoop, CommandRoute::QueueForLoop,
                                         CommandRoute::RefuseBusy}));
}

// Identification pauses between the echo and the firmware request with events running; a click
// then is refused like any other during an exchange, so no order cuts into the identification.
TEST_F(SensorCommandsTest, ACommandClickedDuringTheIdentificationIsRefused) {
    const std::size_t before = onWire();
    std::string statusTextBefore;
    std::string statusTextAfter;
    QString statusAfter;
    QString said;
    // The condition holds only while the echo is the sole new request; once the firmware request
    // is logged there are two, and the click can no longer land in the pause. It has to be set up
    // before the connect click, which runs the identification.
    const WhenReady betweenEchoAndFirmware(
        [this, before] {
            const std::vector<LoggedRequest> sent = onWireSince(before);
            return sent.size() == 1 && sent.front().order == ORDER_ECHO;
        },
        [&] {
            statusTextBefore = s_.state.statusText;
            control<QPushButton>(s_.window(), "BTNGet")->click();
            statusTextAfter = s_.state.statusText;
            statusAfter = s_.window().statusLine();
            said = lastCommandLine(s_.window());
        });
    control<QPushButton>(s_.window(), "CBTNTryToConnect")->click();
    // Without this check a click that never happened would leave both status texts empty, and
    // their comparison below would pass.
    ASSERT_TRUE(betweenEchoAndFirmware.done());
    EXPECT_EQ(said.toStdString(), std::string("GET refused: ") + kLinkBusyText);
    // The press shows its own text; the refusal adds none to the status line.
    EXPECT_EQ(statusAfter, "Waiting for parameter-frame ...");
    EXPECT_EQ(statusTextAfter, statusTextBefore);
    const std::vector<LoggedRequest> sent = onWireSince(before);
    ASSERT_GE(sent.size(), 2u);
    // The firmware request directly follows the echo, so the refused Get put nothing between them.
    EXPECT_EQ(sent[1].order, ORDER_FIRMWARE_INFO);
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
}

}  // namespace
}  // namespace kavrel::test
