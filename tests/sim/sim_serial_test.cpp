// The simulator's pseudo-terminal: a serial line paced at the current baud rate.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"

namespace kavrel::sim::testing {
namespace {

using kavrel::testing::TempDir;

using Clock = std::chrono::steady_clock;
using std::chrono::duration;

// The time a request and its reply take on a line: 10 bit times per byte.
double wireSeconds(std::size_t bytes, int baud) {
    return static_cast<double>(bytes) * 10.0 / baud;
}

struct Timed {
    std::optional<ReplyFrame> reply;
    double seconds = 0;
};

Timed timedExchange(FrameClient& c, std::uint8_t order, std::uint16_t argument) {
    const auto start = Clock::now();
    Timed t;
    t.reply = c.exchange(order, argument, {}, std::chrono::seconds(10));
    t.seconds = duration<double>(Clock::now() - start).count();
    return t;
}

TEST(SimSerial, ServesOrdersOverThePseudoTerminalAtThePacedRate) {
    TempDir dir;
    SimProcess sim({"--pty", dir.file("ttyKAVREL"), "--baud", "0"});
    ASSERT_TRUE(sim.ready());
    EXPECT_EQ(sim.ptyPath(), dir.file("ttyKAVREL"));
    FrameClient line = FrameClient::serial(sim.ptyPath());
    ASSERT_TRUE(line.connected());

    const Timed echo = timedExchange(line, ORDER_ECHO, 0);
    ASSERT_TRUE(echo.reply);
    EXPECT_EQ(echo.reply->header.argument, 1234);
    const Timed video = timedExchange(line, ORDER_VIDEO_DATA, 0);
    ASSERT_TRUE(video.reply && video.reply->dataValid);
    EXPECT_EQ(video.reply->data.size(), 512u);
    EXPECT_GE(video.seconds, wireSeconds(8 + 520, 9600) * 0.98);
}

TEST(SimSerial, BaudRateOrderSwitchesTheLineAfterItsReply) {
    TempDir dir;
    SimProcess sim({"--pty", dir.file("tty"), "--baud", "4"});
    ASSERT_TRUE(sim.ready());
    FrameClient line = FrameClient::serial(sim.ptyPath());

    const Timed fast = timedExchange(line, ORDER_VIDEO_DATA, 1);
    ASSERT_TRUE(fast.reply);
    EXPECT_GE(fast.seconds, wireSeconds(528, 115200) * 0.98);

    const Timed change = timedExchange(line, ORDER_SET_BAUDRATE, 0);
    ASSERT_TRUE(change.reply);
    EXPECT_EQ(change.reply->header.order, ORDER_SET_BAUDRATE);

    const Timed slow = timedExchange(line, ORDER_VIDEO_DATA, 1);
    ASSERT_TRUE(slow.reply && slow.reply->dataValid);
    EXPECT_GE(slow.seconds, wireSeconds(528, 9600) * 0.98);

    const Timed back = timedExchange(line, ORDER_SET_BAUDRATE, 4);
    ASSERT_TRUE(back.reply);
    // The reply to a change still travels at the old rate: here the slow one.
    EXPECT_GE(back.seconds, wireSeconds(16, 9600) * 0.98);
    EXPECT_EQ(sim.control("status").substr(0, 6), "baud 4");
}

TEST(SimSerial, EndsCleanlyOnSigtermAndRemovesItsLink) {
    TempDir dir;
    const std::string link = dir.file("tty");
    SimProcess sim({"--pty", link, "--tcp", "0"}, true);  // no stdin, as under CI
    ASSERT_TRUE(sim.ready());
    struct stat st {};
    EXPECT_EQ(::lstat(link.c_str(), &st), 0);
    // Stdin at its end has not stopped it: both endpoints still answer.
    FrameClient line = FrameClient::serial(link);
    ASSERT_TRUE(line.exchange(ORDER_ECHO, 0));
    FrameClient tcp = FrameClient::tcp(sim.tcpPort());
    ASSERT_TRUE(tcp.exchange(ORDER_ECHO, 0));
    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_NE(::lstat(link.c_str(), &st), 0);
}

TEST(SimSerial, AHalfRequestLeftByOneProgramDoesNotBlockTheNext) {
    TempDir dir;
    SimProcess sim({"--pty", dir.file("tty")});
    ASSERT_TRUE(sim.ready());
    {
        FrameClient first = FrameClient::serial(sim.ptyPath());
        ASSERT_TRUE(first.exchange(ORDER_ECHO, 0));
        const Bytes half = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(48, 1));
        ASSERT_TRUE(first.send(std::span(half).first(20)));
        EXPECT_TRUE(first.drain(std::chrono::milliseconds(100)).empty());
    }
    FrameClient second = FrameClient::serial(sim.ptyPath());
    // The half request expires on the quiet line; the next program's request stands alone.
    EXPECT_TRUE(second.drain(std::chrono::milliseconds(700)).empty());
    const auto reply = second.exchange(ORDER_ECHO, 0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.order, ORDER_ECHO);
}

}  // namespace
}  // namespace kavrel::sim::testing
