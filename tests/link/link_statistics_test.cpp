// The link's statistics against the simulator's faults: every fault counts once, under its
// cause, and a new connection starts from zero.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "sim_link.h"
#include "support/kavrelctl_runner.h"

namespace kavrel {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in namespace kavrel beside
// the statistics type and not in testing. A failed EXPECT_EQ then prints the counters as text
// instead of raw bytes.
void PrintTo(const LinkStatistics& s, std::ostream* os) {
    *os << describeLinkStatistics(s);
}

namespace testing {
namespace {

using Counter = std::uint64_t LinkStatistics::*;

struct FaultCount {
    const char* fault;  // the simulator's control command
    Counter counter;    // nothing: the exchange counts as an exchange only
    // Bytes of the refused or late reply that come after its exchange has ended; they reach
    // the link before the next exchange, which throws them away.
    std::size_t rest = 0;
};

// Runs the cases on one connection and compares the whole struct after each exchange, so a fault
// counted twice, or under a second cause too, also fails. The totals build up from zero, so the
// link must come in with fresh counters.
void expectEachCountedOnce(SimLink& s, const std::vector<FaultCount>& cases) {
    LinkStatistics expected;
    // The rest of the case before, which this exchange throws away as unexpected bytes.
    std::size_t rest = 0;
    for (const FaultCount& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_FALSE(s.control(c.fault).empty());
        EXPECT_EQ(Exchange(s.link(), ORDER_RUN_RESULT, 0), -1);
        // The leftover bytes must be in before the next exchange starts, or the number it throws
        // away would depend on timing. With a rest of 0 this returns at once.
        ASSERT_TRUE(waitForUnread(s, c.rest));
        s.control("fault off");
        ++expected.exchanges;
        if (c.counter) ++(expected.*c.counter);
        // Leftovers are counted one exchange late: this adds the previous case's rest and keeps
        // the current one for the next round.
        expected.unexpectedBytes += std::exchange(rest, c.rest);
        EXPECT_EQ(s.link().statistics(), expected);
    }
    // A good exchange at the end shows that the link has recovered, and it throws away whatever
    // the last case left.
    EXPECT_EQ(Exchange(s.link(), ORDER_RUN_RESULT, 0), 1);
    ++expected.exchanges;
    expected.unexpectedBytes += rest;
    EXPECT_EQ(s.link().statistics(), expected);
}

TEST(LinkStatistics, EachFaultOverTcpCountsOnceUnderItsCause) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(s.link().statistics(), LinkStatistics{});
    // The rest is what the link has not read when the exchange gives up: the whole reply if it is
    // late, all but a header's length if the header is bad. With 5 garbage bytes in front, the
    // header read takes those and the start of the reply, leaving 5 + kRunResultReply -
    // kHeaderSize.
    expectEachCountedOnce(
        s, {
               {"fault no-reply", &LinkStatistics::timeouts},
               // Past the 0.6 s limit.
               {"fault late-reply=900", &LinkStatistics::timeouts, kRunResultReply},
               {"fault bad-header-crc", &LinkStatistics::badHeaders, kRunResultReply - kHeaderSize},
               {"fault garbage-before=5", &LinkStatistics::badHeaders,
                5 + kRunResultReply - kHeaderSize},
               {"fault oversized-length=2041", &LinkStatistics::badHeaders,
                kRunResultReply - kHeaderSize},
               {"fault bad-data-crc", &LinkStatistics::badData},
               {"fault error-1", &LinkStatistics::errorReplies},
               {"fault error-2", &LinkStatistics::errorReplies},
               {"fault error-other=7", &LinkStatistics::errorReplies},
           });
}

TEST(LinkStatistics, ADroppedConversationIsAnExchangeOnlyAndReconnectingStartsAgain) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    ASSERT_FALSE(s.control("fault disconnect-mid-reply").empty());
    EXPECT_EQ(Exchange(s.link(), ORDER_RUN_RESULT, 0), -1);
    LinkStatistics expected;
    expected.exchanges = 1;
    EXPECT_EQ(s.link().statistics(), expected);

    s.control("fault off");
    // The same Link object connects again, so the zeros come from the new connection and not from
    // a new object.
    ASSERT_EQ(s.link().ConnectTcp(), 1);
    EXPECT_EQ(s.link().statistics(), LinkStatistics{});
}

TEST(LinkStatistics, ASerialTimeOutCountsOnceThoughTheReadWaitsAgain) {
    SimLink s({}, true);
    ASSERT_TRUE(s.ready());
    expectEachCountedOnce(s, {
                                 {"fault no-reply", &LinkStatistics::timeouts},
                                 {"fault bad-data-crc", &LinkStatistics::badData},
                                 {"fault error-1", &LinkStatistics::errorReplies},
                             });
    ASSERT_EQ(s.link().OpenComPort(1, 4), 1);
    EXPECT_EQ(s.link().statistics(), LinkStatistics{});
}

TEST(LinkStatistics, KavrelctlSaysThemBeforeTheFinalStatusLine) {
    sim::testing::SimProcess sim({"--tcp", "0", "--fault", "error-2"});
    ASSERT_TRUE(sim.ready());
    const std::string tcp = "127.0.0.1:" + std::to_string(sim.tcpPort());
    const KavrelctlRun run =
        runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "0", "--row", "3", "--stats"});
    EXPECT_EQ(run.exit, 5);
    ASSERT_GE(run.errLines.size(), 2u);
    // The status line is last, so the statistics are second to last. The size check above keeps
    // size() - 2 from wrapping around.
    EXPECT_EQ(run.errLines[run.errLines.size() - 2],
              "link statistics: 1 exchanges, 0 time-outs, 0 bad headers, 0 bad data CRCs, 1 error "
              "replies, 0 serial line errors");
    EXPECT_EQ(run.lastStatus(), "Reset-Spertra-Error:Timeout TCP-Server-error!");

    const KavrelctlRun plain =
        runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "0", "--row", "3"});
    EXPECT_EQ(plain.exit, 5);
    for (const std::string& line : plain.errLines)
        EXPECT_EQ(line.rfind("link statistics", 0), std::string::npos) << line;
}

}  // namespace
}  // namespace testing
}  // namespace kavrel
