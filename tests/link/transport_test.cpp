// Opening, connecting, waiting: time limits, the quit request, refused second exchanges,
// a closed server and the baud-rate change.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "core/protocol/orders.h"
#include "link/baud_rate_change.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "link/sensor_operations.h"
#include "sim_link.h"

namespace kavrel::testing {
namespace {

qint64 timedExchange(SimLink& s, int& result) {
    QElapsedTimer clock;
    clock.start();
    result = Exchange(s.link(), ORDER_ECHO, 0);
    return clock.elapsed();
}

// The one test that waits out the sensor's own limits.
TEST(Transport, SilentSensorTimesOutAfterTheLinkLimit) {
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "tcp");
        SimLink s({"--fault", "no-reply"}, serial, LinkTimeouts{});
        ASSERT_TRUE(s.ready());
        int result = 0;
        const qint64 ms = timedExchange(s, result);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(s.state().statusText, "TIMEOUT!");
        // TCP waits 2.0 s; the serial port waits 1.5 s and then reads once more for 1.5 s.
        EXPECT_GE(ms, serial ? 2950 : 1950);
        EXPECT_LT(ms, serial ? 6000 : 5000);
    }
}

TEST(Transport, QuitRequestEndsTheWaitAtOnce) {
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "tcp");
        // The sensor's limits, so that the time-out cannot pass for the quit.
        SimLink s({"--fault", "no-reply"}, serial, LinkTimeouts{});
        ASSERT_TRUE(s.ready());
        s.state().statusText = "kept";
        QTimer::singleShot(100, [&] { s.link().requestQuit(); });
        int result = 0;
        const qint64 ms = timedExchange(s, result);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(s.state().statusText, "kept");
        EXPECT_LT(ms, 1000);
    }
}

// A peer that answers at once is waited for on the conversation itself, yet the program's other
// events (a timer here, clicks and redraws in the window) still get their turn between replies.
TEST(Transport, EventsRunBetweenTheRepliesOfAPeerThatAnswersAtOnce) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    int ticks = 0;
    QTimer tick;
    tick.callOnTimeout([&ticks] { ++ticks; });
    tick.start(1);
    QElapsedTimer clock;
    clock.start();
    int exchanges = 0;
    while (clock.elapsed() < 300) {
        ASSERT_EQ(Exchange(s.link(), ORDER_ECHO, 0), 1) << s.state().statusText;
        ++exchanges;
    }
    // Events run at least every 10 ms of waiting: some 25 ticks; none at all would be a freeze.
    EXPECT_GE(ticks, 10) << exchanges << " exchanges";
}

TEST(Transport, SecondExchangeDuringAWaitIsRefused) {
    SimLink s({"--fault", "no-reply"});
    ASSERT_TRUE(s.ready());
    const SensorConfiguration before = s.state().config;
    const FrameBuffer request = [&] {
        Exchange(s.link(), ORDER_ECHO, 0);  // fills txFrame with the echo request
        return s.state().txFrame;
    }();
    s.markRequests();

    std::vector<OperationResult> nested;
    int nestedTransact = 0;
    FrameBuffer txDuringWait{};
    std::string textBefore;
    std::string textAfter;
    std::vector<std::string> shownBefore;
    std::vector<std::string> shownAfter;
    QTimer::singleShot(100, [&] {
        textBefore = s.state().statusText;
        shownBefore = s.effects().calls;
        nested.push_back(GetParameters(s.link(), TransferTarget::Ram, 1));
        nested.push_back(SendParameters(s.link(), TransferTarget::Ram, 0));
        nested.push_back(TeachSpectrum(s.link(), 3, 0));
        nested.push_back(IdentifySensor(s.link()));
        nested.push_back(EchoCheck(s.link()));
        nested.push_back(ChangeBaudRate(s.link(), 1, 2));
        nestedTransact = s.link().Transact(8);
        txDuringWait = s.state().txFrame;
        textAfter = s.state().statusText;
        shownAfter = s.effects().calls;
    });
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), -1);
    ASSERT_EQ(nested.size(), 6u);
    for (const OperationResult& refused : nested) {
        EXPECT_EQ(refused.outcome, Outcome::RefusedBusy);
        EXPECT_EQ(refused.text, kLinkBusyText);
    }
    EXPECT_EQ(nestedTransact, -1);
    EXPECT_EQ(txDuringWait, request);
    // The refusal travels in the results only: the link shows nothing for it, and statusText
    // stays the waiting exchange's.
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(textAfter, textBefore);
    EXPECT_EQ(s.state().config, before);
    EXPECT_EQ(s.state().statusText, "TIMEOUT!");
    EXPECT_EQ(s.requests().size(), 1u);
}

// The sensor's limits in the next three tests, so that failing at once cannot pass for a
// time-out: a lost line is noticed by the next exchange, whenever the loss happened.
TEST(Transport, ClosedServerIsReportedAndLaterExchangesFailAtOnce) {
    SimLink s({}, false, LinkTimeouts{});
    ASSERT_TRUE(s.ready());
    std::optional<LineEvent> lost;
    QObject::connect(&s.link(), &Link::lineEvent, [&](const LineEvent& event) { lost = event; });
    ASSERT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);
    s.sim().terminate();
    EXPECT_TRUE(waitUntil([&] { return lost.has_value(); }));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, LineEvent::Kind::Lost);
    EXPECT_EQ(lost->line, LinkKind::Tcp);
    EXPECT_EQ(lost->port, s.state().tcpPort);
    EXPECT_EQ(lost->reason, "SERVER HAS CLOSED CONNECTION!");
    EXPECT_EQ(s.state().tcpConnectResult, 0);
    EXPECT_EQ(s.state().statusText, "SERVER HAS CLOSED CONNECTION!");
    // The text waits in statusText for the next display; the connection log does not get it.
    EXPECT_EQ(s.effects().log, "Echo Check - Line Ok!\n");

    for (int i = 0; i < 2; ++i) {
        int result = 0;
        const qint64 ms = timedExchange(s, result);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(s.state().statusText, "TIMEOUT!");
        EXPECT_LT(ms, LinkTimeouts{}.replyMs);
    }
    LinkStatistics expected;
    expected.exchanges = 3;
    EXPECT_EQ(s.link().statistics(), expected);
}

TEST(Transport, AServerThatClosesBetweenExchangesEndsTheNextOneAtOnce) {
    // The loss has not been seen yet when the next exchange starts (no event ran in between).
    SimLink s({}, false, LinkTimeouts{});
    ASSERT_TRUE(s.ready());
    ASSERT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);
    s.sim().terminate();
    EXPECT_EQ(s.state().tcpConnectResult, 1);
    int result = 0;
    const qint64 ms = timedExchange(s, result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(s.state().statusText, "SERVER HAS CLOSED CONNECTION!");
    EXPECT_EQ(s.state().tcpConnectResult, 0);
    EXPECT_LT(ms, LinkTimeouts{}.replyMs);
    // The text waits in statusText for the next display; the connection log does not get it.
    EXPECT_EQ(s.effects().log.find("SERVER HAS CLOSED CONNECTION!"), std::string::npos);
}

TEST(Transport, AVanishedSerialDeviceEndsExchangesAtOnce) {
    for (const bool seenBefore : {true, false}) {
        SCOPED_TRACE(seenBefore ? "loss seen between exchanges" : "loss seen in the exchange");
        SimLink s({}, true, LinkTimeouts{});
        ASSERT_TRUE(s.ready());
        bool signalled = false;
        QObject::connect(&s.link(), &Link::lineEvent, [&](const LineEvent& event) {
            signalled =
                signalled || (event.kind == LineEvent::Kind::Lost && event.line == LinkKind::Rs232);
        });
        ASSERT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);
        s.sim().terminate();
        if (seenBefore) {
            EXPECT_TRUE(waitUntil([&] { return signalled; }));
            EXPECT_EQ(s.state().comOpenResult, 0);
        }
        for (int i = 0; i < 2; ++i) {
            s.state().statusText = "before";
            int result = 0;
            const qint64 ms = timedExchange(s, result);
            EXPECT_EQ(result, -1);
            EXPECT_EQ(s.state().statusText, "TIMEOUT!");
            EXPECT_LT(ms, LinkTimeouts{}.replyMs);
        }
        EXPECT_TRUE(signalled);
        EXPECT_EQ(s.state().comOpenResult, 0);
        EXPECT_TRUE(waitUntil([&] { return s.link().openDevicePath().empty(); }));
        EXPECT_EQ(s.link().statistics().timeouts, 0u);
    }
}

TEST(Transport, OpenAndConnectFailuresUseTheErrorTables) {
    AppState state;
    RecordingEffects effects;
    Link link(state, kShortTimeouts);
    effects.listenTo(link);
    link.setSerialDeviceMap(SerialDeviceMap{{{5, "/nonexistent/kavrel-tty"}}});
    EXPECT_EQ(link.OpenComPort(5, 4), -6);
    EXPECT_EQ(state.statusText, "No serial port found");
    EXPECT_TRUE(effects.saw("log:No serial port found\n"));
    EXPECT_EQ(link.OpenComPort(0, 4), -2);
    EXPECT_EQ(state.statusText, "Invalid port number");
    EXPECT_EQ(state.comOpenResult, 0);

    // A port nobody listens on: the simulator's, after it has ended.
    int freePort = 0;
    {
        sim::testing::SimProcess sim({"--tcp", "0"});
        ASSERT_TRUE(sim.ready());
        freePort = sim.tcpPort();
    }
    state.ipAddress = "127.0.0.1";
    state.tcpPort = freePort;
    effects.clear();
    EXPECT_EQ(link.ConnectTcp(), 0);
    EXPECT_EQ(state.statusText, "UnableToEstablishConnection");
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"status:UnableToEstablishConnection",
                                                       "log:UnableToEstablishConnection\n"}));
    state.tcpPort = 70000;
    EXPECT_EQ(link.ConnectTcp(), 0);
    EXPECT_EQ(state.statusText, "InvalidParameter");

    // No port open: the exchange waits its full time.
    state.linkKind = LinkKind::Rs232;
    EXPECT_EQ(Exchange(link, ORDER_ECHO, 0), -1);
    EXPECT_EQ(state.statusText, "TIMEOUT!");
}

TEST(Transport, BaudRateChangeOverThePseudoTerminal) {
    SimLink s({}, true);
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(ChangeBaudRate(s.link(), 1, 2).outcome, Outcome::Done);
    EXPECT_EQ(s.effects().log,
              "Baudrate-change OK!\nRS232 open-com-port: successful!\nRS232 open-com-port: "
              "successful!\n");
    EXPECT_EQ(s.requests(), std::vector<std::string>{requestLine(ORDER_SET_BAUDRATE, 2)});
    EXPECT_EQ(s.state().comOpenResult, 1);
    EXPECT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);

    s.control("fault no-reply");
    EXPECT_EQ(ChangeBaudRate(s.link(), 1, 4).outcome, Outcome::Failed);
    EXPECT_EQ(s.state().statusText, "Timeout: changing RS-232-baudrate...");
    // A change the sensor did not answer leaves the port as it was: it is not opened again.
    EXPECT_TRUE(s.effects().log.ends_with("Line Ok!\nTimeout: changing RS-232-baudrate...\n"))
        << s.effects().log;
    s.control("fault off");
    EXPECT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);
}

}  // namespace
}  // namespace kavrel::testing
