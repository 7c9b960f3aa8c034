// RECONNECT on the connection page: a run or video loop that loses its sensor wins the link back
// and goes on, driven as a user drives it, against kavrel-sim processes that end and start again
// on the same TCP port.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "core/acquisition/acquisition_cycle.h"
#include "link/link.h"
#include "window/acquisition/acquisition_commands.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

using sim::testing::SimProcess;

// Generous: the tries come 0.5 s, 1 s, 2 s ... apart.
constexpr int kReconnectWaitMs = 15000;

class LoopReconnectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        port_ = sim_->tcpPort();
        s_.start();
        connectOverTcp(s_, port_);
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        guard_ = guardLoops(s_);
    }

    MainWindow& w() { return s_.window(); }
    AcquisitionCommands& loops() { return w().acquisition(); }
    long taken() { return loops().redrawScheduler().cyclesTaken(); }
    QString log() { return connectionLog(w()); }
    QString events() { return linkEvents(w()); }
    void turnReconnectOn() {
        QCheckBox* box = control<QCheckBox>(w(), "CHECKreconnect");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_TRUE(box->isChecked());
        ASSERT_TRUE(loops().reconnect().enabled());
    }
    // The simulator on the port the window knows, with `options` for its identity.
    void restartSimulator(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{"--tcp", std::to_string(port_)};
        args.insert(args.end(), options.begin(), options.end());
        sim_ = std::make_unique<SimProcess>(args);
        ASSERT_TRUE(sim_->ready());
    }

    WindowSession s_;
    std::unique_ptr<SimProcess> sim_;
    int port_ = 0;
    std::unique_ptr<WhenReady> guard_;
};

TEST_F(LoopReconnectTest, VideoGoesOnWhenTheSameSensorComesBack) {
    turnReconnectOn();
    // An edit not yet sent must outlive the reconnect: the sensor's sets are not read again.
    QSpinBox* threshold = control<QSpinBox>(w(), "NUMcorrthd");
    const int edited = threshold->value() + 5;
    threshold->setValue(edited);
    long takenAtLoss = 0;
    // The sensor goes away after a few cycles and comes back once the first try has failed.
    const WhenReady lose([this] { return taken() >= 3; },
                         [&] {
                             takenAtLoss = taken();
                             sim_->terminate();
                         });
    const WhenReady comeBack(
        [this] { return events().contains(QStringLiteral("Reconnect try 1: no link")); },
        [this] { restartSimulator(); });
    bool resumed = false;
    const WhenReady stop(
        [&] { return lose.done() && loops().videoLoopActive() && taken() >= takenAtLoss + 3; },
        [&] {
            resumed = true;
            control<QPushButton>(w(), "BTNStop")->click();
        });
    QStringList statuses;
    QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                     [&](const QString& text) { statuses << text; });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(
        waitFor([&] { return stop.done() && !loops().videoLoopActive(); }, kReconnectWaitMs));

    EXPECT_TRUE(resumed);
    EXPECT_TRUE(comeBack.done());
    // The tries are the program's own: they are kept beside the log, and the status line and
    // the log carry only the texts of the connect and the identification.
    const QString text = events();
    EXPECT_TRUE(text.contains(QStringLiteral("SERVER HAS CLOSED CONNECTION!\n")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Reconnecting ... (try 1)\nReconnect try 1: no link\n"
                                     "Reconnecting ... (try 2)\n"
                                     "Reconnect try 2: sensor 1234 is back, the loop goes on\n")))
        << text.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("UnableToEstablishConnection\n")));
    for (const QString& shown : {log(), statuses.join(QLatin1Char('\n'))}) {
        EXPECT_FALSE(shown.contains(QStringLiteral("Reconnect"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("SERVER HAS CLOSED CONNECTION!")));
    }
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
    EXPECT_FALSE(loops().reconnect().active());
    EXPECT_EQ(s_.state.tcpConnectResult, 1);
    EXPECT_EQ(threshold->value(), edited);
    const LinkStatistics& counts = w().link().statistics();
    EXPECT_EQ(counts.reconnects, 1u);
    // The counts of before the loss go on.
    EXPECT_GT(counts.exchanges, static_cast<std::uint64_t>(3 * (takenAtLoss + 3)));
}

TEST_F(LoopReconnectTest, AnotherSensorOnTheAddressIsIdentifiedButNoLoopResumes) {
    turnReconnectOn();
    const WhenReady swap([this] { return taken() >= 2; },
                         [this] {
                             sim_->terminate();
                             restartSimulator({"--serial", "4321"});
                         });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(swap.done());
    ASSERT_TRUE(waitFor([this] { return !loops().reconnect().active(); }, kReconnectWaitMs));

    EXPECT_FALSE(loops().runLoopActive());
    EXPECT_FALSE(loops().videoLoopActive());
    EXPECT_NE(s_.state.loopState, kLoopRunning);
    EXPECT_EQ(s_.state.hardwareRecord.serialNumber, 4321);
    EXPECT_TRUE(
        lastCommandLine(w()).contains(QStringLiteral("another sensor (serial number 4321)")))
        << lastCommandLine(w()).toStdString();
    EXPECT_EQ(w().statusLine().toStdString(), s_.state.versionText);
    EXPECT_TRUE(log().contains(QStringLiteral("Serial-No:4321\n")));
    // No loop is running, so nothing asks the new sensor for results.
    const long before = taken();
    EXPECT_FALSE(waitFor([&] { return taken() > before; }, 500));
}

TEST_F(LoopReconnectTest, StopDuringThePauseEndsTheTries) {
    turnReconnectOn();
    const WhenReady lose([this] { return taken() >= 2; }, [this] { sim_->terminate(); });
    // The first try has failed: the window waits for the second.
    const WhenReady stop(
        [this] { return events().contains(QStringLiteral("Reconnect try 1: no link")); },
        [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(lose.done());
    ASSERT_TRUE(waitFor([&] { return stop.done(); }, kReconnectWaitMs));

    EXPECT_FALSE(loops().reconnect().active());
    EXPECT_EQ(loops().reconnect().attempts(), 1);
    EXPECT_TRUE(events().endsWith(QStringLiteral("Reconnect ended after 1 tries\n")));
    // A sensor that comes back later is not reached for: the second try would have come 1 s on.
    restartSimulator();
    EXPECT_FALSE(waitFor([this] { return loops().reconnect().attempts() > 1; }, 2000));
    EXPECT_FALSE(events().contains(QStringLiteral("Reconnecting ... (try 2)")));
    EXPECT_FALSE(loops().videoLoopActive());
}

TEST_F(LoopReconnectTest, AFailedCycleOnALiveLinkIsTriedAgain) {
    turnReconnectOn();
    // A video cycle's later fetches succeed after the one that failed: the retry still names the
    // failure.
    for (const char* button : {"BTNRun", "BTNVideo"}) {
        SCOPED_TRACE(button);
        const std::uint64_t retriesBefore = w().link().statistics().cycleRetries;
        const std::size_t eventsBefore = static_cast<std::size_t>(events().size());
        // Every third request goes unanswered: the cycle that meets it is taken again.
        const WhenReady fault([this] { return taken() >= 2; },
                              [this] { sim_->control("fault no-reply 3"); });
        const WhenReady stop(
            [&] {
                return events()
                    .mid(static_cast<qsizetype>(eventsBefore))
                    .contains(QStringLiteral("Cycle retry 1 of 3 after: "));
            },
            [this] { control<QPushButton>(w(), "BTNStop")->click(); });
        control<QPushButton>(w(), button)->click();
        ASSERT_TRUE(stop.done());
        sim_->control("fault off");
        EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
        EXPECT_EQ(s_.state.loopState, kLoopIdle);
        const LinkStatistics& counts = w().link().statistics();
        EXPECT_GT(counts.cycleRetries, retriesBefore);
        EXPECT_GE(counts.timeouts, 1u);
        EXPECT_EQ(counts.reconnects, 0u);
        EXPECT_TRUE(events()
                        .mid(static_cast<qsizetype>(eventsBefore))
                        .contains(QStringLiteral("Cycle retry 1 of 3 after: TCP-Server-error!\n")))
            << events().toStdString();
        EXPECT_FALSE(events().contains(QStringLiteral("Line Ok!")));
        EXPECT_FALSE(log().contains(QStringLiteral("Cycle retry")));
        EXPECT_FALSE(loops().reconnect().active());
    }
}

TEST_F(LoopReconnectTest, WithTheOptionOffALostLoopStaysEnded) {
    EXPECT_FALSE(control<QCheckBox>(w(), "CHECKreconnect")->isChecked());
    const WhenReady swap([this] { return taken() >= 2; },
                         [this] {
                             sim_->terminate();
                             restartSimulator();
                         });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(swap.done());
    EXPECT_EQ(w().statusLine(), "Timeout RS232-Line!");
    EXPECT_FALSE(loops().reconnect().active());
    EXPECT_FALSE(waitFor([this] { return loops().videoLoopActive(); }, 1500));
    EXPECT_FALSE(events().contains(QStringLiteral("Reconnect")));
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
}

// A USB adapter pulled and plugged back: the serial device vanishes under the video loop and is
// made again at the same path.
TEST(LoopReconnectSerial, VideoGoesOnWhenTheSerialDeviceIsMadeAgain) {
    WindowSession s;
    const std::string pty = s.dir.file("sensor-tty");
    auto sim = startSimulator(pty);
    ASSERT_TRUE(sim) << "kavrel-sim did not start";
    s.writeConfig(configMappingComPortTo(pty));
    s.start();
    MainWindow& w = s.window();
    connectOverPseudoTerminal(s);
    ASSERT_EQ(s.state.comOpenResult, 1);
    QCheckBox* box = control<QCheckBox>(w, "CHECKreconnect");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());

    AcquisitionCommands& loops = w.acquisition();
    const auto taken = [&loops] { return loops.redrawScheduler().cyclesTaken(); };
    const auto events = [&w] { return linkEvents(w); };
    const auto guard = guardLoops(s);
    long takenAtLoss = 0;
    const WhenReady lose([&] { return taken() >= 3; },
                         [&] {
                             takenAtLoss = taken();
                             sim->terminate();
                         });
    const WhenReady plugBack(
        [&] { return events().contains(QStringLiteral("Reconnect try 1: no link")); },
        [&] { sim = startSimulator(pty); });
    const WhenReady stop(
        [&] { return lose.done() && loops.videoLoopActive() && taken() >= takenAtLoss + 3; },
        [&] { control<QPushButton>(w, "BTNStop")->click(); });
    control<QPushButton>(w, "BTNVideo")->click();
    ASSERT_TRUE(waitFor([&] { return stop.done() && !loops.videoLoopActive(); }, kReconnectWaitMs));

    EXPECT_TRUE(plugBack.done());
    EXPECT_TRUE(events().contains(QStringLiteral("sensor 1234 is back, the loop goes on\n")))
        << events().toStdString();
    EXPECT_EQ(s.state.comOpenResult, 1);
    EXPECT_EQ(w.link().openDevicePath(), pty);
    EXPECT_EQ(w.link().statistics().reconnects, 1u);
}

}  // namespace
}  // namespace kavrel::test
