// Faulty replies: each ends in its status text and result, changes no record, and leaves the
// link usable for the next exchange.
#include <gtest/gtest.h>

#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/sensor_operations.h"
#include "sim_link.h"

namespace kavrel::testing {
namespace {

// What of a faulty reply is still on its way when its exchange has ended: it must reach the
// link before the next exchange, which is the one that has to throw it away.
enum class Rest { Nothing, WholeReply, AfterHeader };

struct FaultCase {
    const char* fault;
    const char* text;  // statusText after the failed exchange
    Rest rest = Rest::Nothing;
    std::size_t before = 0;  // bytes the fault puts in front of the reply
};

constexpr std::size_t kParameterSetReply = kHeaderSize + sizeof(ParameterSet);

std::size_t restOf(const FaultCase& c, std::size_t reply) {
    switch (c.rest) {
        case Rest::WholeReply:
            return reply;
        case Rest::AfterHeader:
            return c.before + reply - kHeaderSize;
        case Rest::Nothing:
            break;
    }
    return 0;
}

void expectFaultIsContained(SimLink& s, const FaultCase& c) {
    AppState& state = s.state();
    ASSERT_EQ(s.control(std::string("fault ") + c.fault).empty(), false);
    state.statusText = "before";
    EXPECT_EQ(Exchange(s.link(), ORDER_RUN_RESULT, 0), -1);
    EXPECT_EQ(state.statusText, c.text);
    ASSERT_TRUE(waitForUnread(s, restOf(c, kRunResultReply)));
    if (state.tcpConnectResult == 0 && state.linkKind == LinkKind::Tcp) {
        EXPECT_EQ(state.statusText, "SERVER HAS CLOSED CONNECTION!");
    }

    const SensorConfiguration before = state.config;
    if (state.linkKind == LinkKind::Rs232 || state.tcpConnectResult == 1) {
        EXPECT_EQ(GetParameters(s.link(), TransferTarget::Ram, 0).outcome, Outcome::Failed);
        EXPECT_EQ(state.statusText, "Timeout-RS-232 para ...");
        EXPECT_EQ(state.config, before);
        ASSERT_TRUE(waitForUnread(s, restOf(c, kParameterSetReply)));
    }

    s.control("fault off");
    if (state.linkKind == LinkKind::Tcp && state.tcpConnectResult == 0) {
        ASSERT_EQ(s.link().ConnectTcp(), 1);
    }
    EXPECT_EQ(GetParameters(s.link(), TransferTarget::Ram, 0).outcome, Outcome::Done);
    EXPECT_EQ(state.statusText, "Teach-Table-Set0: Frame received! - Line Ok!");
    EXPECT_EQ(FetchRunResult(s.link()).outcome, Outcome::Done);
}

TEST(LinkFaults, OverTcp) {
    const FaultCase cases[] = {
        {"no-reply", "TIMEOUT!"},
        // Past the 0.6 s limit: the reply comes once the exchange has given up.
        {"late-reply=900", "TIMEOUT!", Rest::WholeReply},
        {"bad-header-crc", "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!", Rest::AfterHeader},
        {"bad-data-crc", "ATTENTION! RECEIVED DATA FRAME IS INCORRECT!"},
        {"error-1", "INVALIDE ORDER NUMBER!"},
        {"error-2", "COMM ERROR! YOU MAY REDUCE BAUDRATE!"},
        {"error-other=7", "before"},
        {"oversized-length=2041", "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!",
         Rest::AfterHeader},
        {"garbage-before=5", "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!", Rest::AfterHeader,
         5},
        {"disconnect-mid-reply", "SERVER HAS CLOSED CONNECTION!"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        SimLink s;
        ASSERT_TRUE(s.ready());
        expectFaultIsContained(s, c);
    }
}

TEST(LinkFaults, OverThePseudoTerminal) {
    const FaultCase cases[] = {
        {"no-reply", "TIMEOUT!"},
        {"bad-data-crc", "ATTENTION! RECEIVED DATA FRAME IS INCORRECT!"},
        {"error-2", "COMM ERROR! YOU MAY REDUCE BAUDRATE!"},
        // The rest of the refused reply is still on the wire for a few milliseconds.
        {"garbage-before=5", "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!", Rest::AfterHeader,
         5},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        SimLink s({}, true);
        ASSERT_TRUE(s.ready());
        expectFaultIsContained(s, c);
    }
}

TEST(LinkFaults, RepliesThatStillSucceed) {
    // The faults add up, and a teach table in single bytes takes the simulator most of a second:
    // the sensor's own limits.
    SimLink s({}, false, LinkTimeouts{});
    ASSERT_TRUE(s.ready());
    // Split into single bytes: assembled in rxFrame.
    s.control("fault split-reply=1");
    EXPECT_EQ(GetParameters(s.link(), TransferTarget::Ram, 1).outcome, Outcome::Done);
    const SensorConfiguration whole = s.state().config;
    // Late but within the 2 s limit.
    s.control("fault late-reply=700");
    EXPECT_EQ(FetchRunResult(s.link()).outcome, Outcome::Done);
    // One data byte short in a valid frame: the missing byte reads as zero.
    s.control("fault short-data=2");
    s.state().config.paramSet(1).spare = 0xFFFF;
    EXPECT_EQ(GetParameters(s.link(), TransferTarget::Ram, 1).outcome, Outcome::Done);
    EXPECT_EQ(s.state().config.paramSet(1).spare, 0);
    EXPECT_EQ(s.state().config.paramSet(1).maxMinWindow, whole.paramSet(1).maxMinWindow);
}

}  // namespace
}  // namespace kavrel::testing
