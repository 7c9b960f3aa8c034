#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "core/acquisition/acquisition_cycle.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/connection_page.h"
#include "window/widgets/control_values.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Far below the 3 s and more a loop used to run on after its sensor went away, far above what
// a loop needs to see the loss.
constexpr int kLossSeenMs = 2000;

// The simulator process ends under a running loop, over TCP and over its pseudo-terminal; the
// loop must end by itself soon after.
TEST(LostLink, ALoopEndsAtOnceWhenTheSimulatorEnds) {
    for (const bool serial : {false, true}) {
        for (const char* button : {"BTNVideo", "BTNRun"}) {
            SCOPED_TRACE(std::string(button) +
                         (serial ? " over the pseudo-terminal" : " over TCP"));
            WindowSession s;
            const std::string pty = s.dir.file("sensor-tty");
            auto sim = startSimulator(serial ? pty : std::string());
            ASSERT_TRUE(sim);
            s.writeConfig(configMappingComPortTo(pty));
            s.start();
            MainWindow& w = s.window();
            if (serial) {
                setRingValue(control<QComboBox>(w, "DROPComType"), 0);
                w.connectionPage().CC_DROPComType(Event::Commit);
                connectOverPseudoTerminal(s);
                ASSERT_EQ(s.state.comOpenResult, 1);
            } else {
                connectOverTcp(s, sim->tcpPort());
                ASSERT_EQ(s.state.tcpConnectResult, 1);
            }
            AcquisitionCommands& loops = w.acquisition();

            // The loop runs inside the click, so the deadline is a timer that fires in its waits:
            // a loop still running then is a failure, and is stopped so the test goes on.
            bool stillRunningAtDeadline = false;
            QTimer deadline;
            deadline.setSingleShot(true);
            deadline.callOnTimeout([&] {
                if (s.state.loopState != kLoopRunning) return;
                stillRunningAtDeadline = true;
                s.state.loopState = kLoopIdle;
            });
            const WhenReady stopSensor([&] { return loops.redrawScheduler().cyclesTaken() >= 3; },
                                       [&] {
                                           sim->terminate();
                                           deadline.start(kLossSeenMs);
                                       });
            control<QPushButton>(w, button)->click();
            ASSERT_TRUE(stopSensor.done());
            EXPECT_FALSE(stillRunningAtDeadline);
            EXPECT_EQ(s.state.loopState, kLoopTimedOut);
            EXPECT_FALSE(loops.videoLoopActive());
            EXPECT_FALSE(loops.runLoopActive());
            EXPECT_FALSE(loops.reconnect().active());
            if (serial) {
                EXPECT_EQ(s.state.comOpenResult, 0);
                EXPECT_EQ(w.statusLine(), QStringLiteral("Timeout RS232-Line!"));
            } else {
                EXPECT_EQ(s.state.tcpConnectResult, 0);
                EXPECT_TRUE(
                    linkEvents(w).contains(QStringLiteral("SERVER HAS CLOSED CONNECTION!\n")));
                EXPECT_FALSE(
                    connectionLog(w).contains(QStringLiteral("SERVER HAS CLOSED CONNECTION!")));
                EXPECT_EQ(w.statusLine(), std::string(button) == "BTNVideo"
                                              ? QStringLiteral("Timeout RS232-Line!")
                                              : QStringLiteral("Timeout TCP-Server-error!"));
            }
        }
    }
}

}  // namespace
}  // namespace kavrel::test
