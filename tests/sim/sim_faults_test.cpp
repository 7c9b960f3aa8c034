// Faults switched on through the control channel and at start, seen from a TCP client.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "core/config/byte_view.h"
#include "core/config/parameter_set.h"
#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"

namespace kavrel::sim::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Needs at least 8 bytes in b: the span has a fixed size and does not check the length of the
// vector.
HeaderCheck headerCheck(const Bytes& b) {
    return CheckHeader(std::span<const std::uint8_t, kHeaderSize>(b.data(), kHeaderSize));
}

// gtest builds a new fixture for each test, so every test has its own simulator process and no
// fault carries over from one to the next.
class SimFaultsTest : public ::testing::Test {
  protected:
    // Port 0 lets the system choose a free port, which tcpPort then reports.
    SimProcess sim{{"--tcp", "0"}};

    // A fatal failure in SetUp makes gtest skip the test body, so no test talks to a simulator
    // that did not start.
    void SetUp() override { ASSERT_TRUE(sim.ready()); }
};

TEST_F(SimFaultsTest, EachFaultDoesWhatItSays) {
    // The check runs after the request has gone out and only reads, so each case judges nothing
    // but the reply.
    struct Case {
        const char* fault;
        std::uint8_t order;
        std::function<void(FrameClient&)> check;
    };
    const Bytes echoReply = BuildFrameBytes(ORDER_ECHO, 1234);
    const Case cases[] = {
        {"no-reply", ORDER_ECHO, [](FrameClient& c) { EXPECT_TRUE(c.drain(300ms).empty()); }},
        {"late-reply=400", ORDER_ECHO,
         [&](FrameClient& c) {
             // The clock starts after the request was sent, a little later than the simulator's
             // own delay may begin, hence 380 ms instead of the full 400.
             const auto start = Clock::now();
             EXPECT_EQ(c.read(8, 5s), echoReply);
             EXPECT_GE(Clock::now() - start, 380ms);
         }},
        {"bad-header-crc", ORDER_ECHO,
         [](FrameClient& c) { EXPECT_EQ(headerCheck(*c.read(8, 5s)), HeaderCheck::Invalid); }},
        {"bad-data-crc", ORDER_GET_RAM,
         [](FrameClient& c) {
             const auto r = c.readReply(5s);
             ASSERT_TRUE(r);
             // All 48 bytes arrive and only their check fails, which tells this fault apart from a
             // shortened reply.
             EXPECT_EQ(r->data.size(), 48u);
             EXPECT_FALSE(r->dataValid);
         }},
        {"error-1", ORDER_ECHO,
         [](FrameClient& c) { EXPECT_EQ(c.readReply(5s)->header.argument, 1); }},
        {"error-2", ORDER_ECHO,
         [](FrameClient& c) { EXPECT_EQ(c.readReply(5s)->header.argument, 2); }},
        {"error-other=9", ORDER_ECHO,
         [](FrameClient& c) {
             const auto r = c.readReply(5s);
             EXPECT_EQ(r->header.order, ORDER_ERROR_REPLY);
             EXPECT_EQ(r->header.argument, 9);
         }},
        {"short-data", ORDER_FIRMWARE_INFO,
         [](FrameClient& c) {
             const auto r = c.readReply(5s);
             // The shortened frame is consistent in itself, with a length and check that fit the
             // 71 bytes, so a client can notice the loss only by the count.
             EXPECT_TRUE(r->dataValid);
             EXPECT_EQ(r->data.size(), 71u);
         }},
        {"oversized-length", ORDER_ECHO,
         [](FrameClient& c) { EXPECT_EQ(headerCheck(*c.read(8, 5s)), HeaderCheck::DataTooLong); }},
        {"split-reply=3", ORDER_GET_RAM,
         [](FrameClient& c) {
             const auto start = Clock::now();
             const auto r = c.readReply(5s);
             EXPECT_TRUE(r && r->dataValid);
             // The reply has 8 + 48 = 56 bytes; in threes that makes 19 pieces with 18 gaps, about
             // 36 ms, so 30 leaves some margin.
             EXPECT_GE(Clock::now() - start, 30ms);  // 19 pieces, 2 ms apart
         }},
        {"garbage-before=5", ORDER_ECHO,
         [&](FrameClient& c) {
             // Five garbage bytes and the 8 of the echo reply make 13.
             const auto all = c.read(13, 5s);
             ASSERT_TRUE(all);
             EXPECT_EQ(Bytes(all->begin() + 5, all->end()), echoReply);
         }},
    };
    // One connection serves all cases, so each also shows that the line is usable again after the
    // fault before it.
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fault);
        std::string command = std::string("fault ") + k.fault + " 1";
        // Only the start is compared, because the answer goes on with the name of the fault.
        ASSERT_EQ(sim.control(command).substr(0, 8), "ok fault");
        ASSERT_TRUE(c.send(BuildFrameBytes(k.order, 0)));
        // An ASSERT inside a check leaves only that lambda, so the fault is still switched off
        // afterwards.
        k.check(c);
        ASSERT_EQ(sim.control("fault off"), "ok faults off");
        // Has to come before the clean exchange, or leftover bytes could be taken for its reply.
        // The bound lies just above the longest frame, 8 + 2040 bytes.
        EXPECT_TRUE(c.drain(50ms).size() < 2100);  // whatever the fault left on the line
        const auto clean = c.exchange(ORDER_ECHO, 0);
        ASSERT_TRUE(clean);
        EXPECT_EQ(clean->header.argument, 1234);
    }
}

TEST_F(SimFaultsTest, DisconnectMidReplyClosesAndTheNextClientIsServed) {
    ASSERT_EQ(sim.control("fault disconnect-mid-reply"), "ok fault disconnect-mid-reply");
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    ASSERT_TRUE(c.send(BuildFrameBytes(ORDER_VIDEO_DATA, 0)));
    // A whole video reply has 8 + 512 = 520 bytes, so the connection ends after exactly half of
    // it.
    EXPECT_EQ(c.read(260, 5s)->size(), 260u);
    EXPECT_TRUE(c.closedByPeer(5s));
    sim.control("fault off");
    // The first connection is gone, so this one shows that the simulator accepts clients again.
    FrameClient next = FrameClient::tcp(sim.tcpPort());
    EXPECT_EQ(next.exchange(ORDER_ECHO, 0)->header.argument, 1234);
}

TEST_F(SimFaultsTest, StoreDifferentStoresSomethingElseThanWasSent) {
    sim.control("fault store-different");
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    ParameterSet sent;
    sent.power = 0x0155;
    const auto bytes = bytesOf(sent);
    c.exchange(ORDER_SEND_RAM, 0, Bytes(bytes.begin(), bytes.end()));
    const auto back = recordFromBytes<ParameterSet>(c.exchange(ORDER_GET_RAM, 0)->data);
    EXPECT_NE(back, sent);
    // The low byte is stored inverted, 0x55 as 0xAA, and the high byte is kept.
    EXPECT_EQ(back.power, 0x01AA);
}

TEST(SimFaultsAtStart, FaultOptionStrikesEveryNthRequestAndControlPortWorks) {
    SimProcess sim({"--tcp", "0", "--fault", "no-reply:2", "--control-port", "0"});
    ASSERT_TRUE(sim.ready());
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    EXPECT_TRUE(c.exchange(ORDER_ECHO, 0, {}, 5s));
    // With no-reply:2 the second request is lost while the first and third are answered. An
    // expected silence waits only 300 ms, expected answers get up to 5 s.
    EXPECT_FALSE(c.exchange(ORDER_ECHO, 0, {}, 300ms));
    EXPECT_TRUE(c.exchange(ORDER_ECHO, 0, {}, 5s));

    FrameClient control = FrameClient::tcp(sim.controlPort());
    // Both commands go out in one write, so the control port has to split them at the line ends
    // and answer each in turn.
    const std::string off = "fault off\nbogus\n";
    control.send(std::span(reinterpret_cast<const std::uint8_t*>(off.data()), off.size()));
    const Bytes answer = control.drain(300ms);
    EXPECT_EQ(std::string(answer.begin(), answer.end()).substr(0, 14), "ok faults off\n");
    EXPECT_NE(std::string(answer.begin(), answer.end()).find("error: unknown command"),
              std::string::npos);
    // Two requests in a row must be answered: with the fault still on, every second one would be
    // lost.
    EXPECT_TRUE(c.exchange(ORDER_ECHO, 0, {}, 5s));
    EXPECT_TRUE(c.exchange(ORDER_ECHO, 0, {}, 5s));
}

TEST(SimFaultsAtStart, HelpNamesEveryFaultKind) {
    // The binary's path is a string literal that the compiler joins with the option.
    std::FILE* help = ::popen(KAVREL_SIM_BINARY " --help", "r");
    ASSERT_NE(help, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), help)) text += buffer;
    for (const char* kind :
         {"no-reply", "late-reply", "bad-header-crc", "bad-data-crc", "error-1", "error-2",
          "error-other", "short-data", "oversized-length", "disconnect-mid-reply", "split-reply",
          "garbage-before", "store-different"})
        EXPECT_NE(text.find(kind), std::string::npos) << kind;
    // popen can succeed even when the shell cannot run the program; the exit status shows it.
    EXPECT_EQ(::pclose(help), 0);
}

}  // namespace
}  // namespace kavrel::sim::testing
