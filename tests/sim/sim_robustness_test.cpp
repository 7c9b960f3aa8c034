// Clients that misbehave never crash or wedge the simulator; the next client is served.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"

namespace kavrel::sim::testing {
namespace {

using namespace std::chrono_literals;

class SimRobustnessTest : public ::testing::Test {
  protected:
    SimProcess sim{{"--tcp", "0"}};

    void SetUp() override { ASSERT_TRUE(sim.ready()); }

    // The simulator serves one client at a time and closes a newcomer while it still works
    // through what the last client left behind, so the next client may have to try again.
    void expectNextClientServed() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            FrameClient next = FrameClient::tcp(sim.tcpPort());
            const auto reply = next.exchange(ORDER_ECHO, 0, {}, 2s);
            if (reply) {
                EXPECT_EQ(reply->header.argument, 1234);
                break;
            }
            ASSERT_TRUE(sim.running());
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no client served again";
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(sim.running());
    }
};

TEST_F(SimRobustnessTest, ResynchronisesOnGarbageAndAnswersAGarbledRequestWithErrorTwo) {
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    Bytes badHeader = BuildFrameBytes(ORDER_ECHO, 0);
    badHeader[7] ^= 1;
    Bytes badData = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(48, 9));
    badData[30] ^= 1;
    Bytes stream = {0x00, 0x55, 0x55, 0xFF, 0x13};
    for (const Bytes* b : {&badHeader, &badData}) stream.insert(stream.end(), b->begin(), b->end());
    const Bytes echo = BuildFrameBytes(ORDER_ECHO, 0);
    stream.insert(stream.end(), echo.begin(), echo.end());
    ASSERT_TRUE(c.send(stream));
    // A damaged header is no request at all and gets no reply, as lost bytes would. A request
    // whose header came through but whose data did not gets error reply 2 ("COMM ERROR!"); the
    // intact echo after it is answered.
    EXPECT_EQ(c.read(8, 5s), BuildFrameBytes(ORDER_ERROR_REPLY, 2));
    EXPECT_EQ(c.read(8, 5s), BuildFrameBytes(ORDER_ECHO, 1234));
    EXPECT_TRUE(c.drain(200ms).empty());
}

TEST_F(SimRobustnessTest, AHalfFrameExpiresOnTheSameConnection) {
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    const Bytes set = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(48, 1));
    ASSERT_TRUE(c.send(std::span(set).first(30)));
    EXPECT_TRUE(c.drain(700ms).empty());
    EXPECT_EQ(c.exchange(ORDER_ECHO, 0)->header.argument, 1234);
}

TEST_F(SimRobustnessTest, HalfFramesAndDisconnectsLeaveTheNextClientServed) {
    {
        FrameClient c = FrameClient::tcp(sim.tcpPort());
        const Bytes set = BuildFrameBytes(ORDER_SEND_RAM, 1, Bytes(48, 1));
        ASSERT_TRUE(c.send(std::span(set).first(20)));
    }
    expectNextClientServed();
    {
        // A client that leaves before its reply is sent.
        FrameClient c = FrameClient::tcp(sim.tcpPort());
        ASSERT_TRUE(c.send(BuildFrameBytes(ORDER_HW_INFO_FILE, 0x5A3C)));
    }
    expectNextClientServed();
}

TEST_F(SimRobustnessTest, FloodsOfGarbageAndOfUnreadRequestsDoNotWedgeIt) {
    {
        FrameClient c = FrameClient::tcp(sim.tcpPort());
        std::mt19937 random(42);
        Bytes flood(1 << 20);
        for (auto& b : flood) b = static_cast<std::uint8_t>(random());
        ASSERT_TRUE(c.send(flood));
    }
    expectNextClientServed();
    {
        // Video requests whose replies are never read: the simulator stops reading when its
        // queue is full instead of growing without bound.
        FrameClient c = FrameClient::tcp(sim.tcpPort());
        Bytes requests;
        const Bytes video = BuildFrameBytes(ORDER_VIDEO_DATA, 0);
        for (int i = 0; i < 2000; ++i) requests.insert(requests.end(), video.begin(), video.end());
        ASSERT_TRUE(c.send(requests));
    }
    expectNextClientServed();
}

TEST_F(SimRobustnessTest, ASecondClientIsClosedAtOnceWhileTheFirstIsServed) {
    auto first = std::make_unique<FrameClient>(FrameClient::tcp(sim.tcpPort()));
    ASSERT_TRUE(first->exchange(ORDER_ECHO, 0));
    FrameClient second = FrameClient::tcp(sim.tcpPort());
    EXPECT_TRUE(second.closedByPeer(5s));
    EXPECT_EQ(first->exchange(ORDER_ECHO, 0)->header.argument, 1234);
    // A client that hangs up and connects again at once is served, not taken for a second one.
    for (int i = 0; i < 20; ++i) {
        first.reset();
        first = std::make_unique<FrameClient>(FrameClient::tcp(sim.tcpPort()));
        const auto reply = first->exchange(ORDER_ECHO, 0, {}, 5s);
        ASSERT_TRUE(reply) << "reconnection " << i;
        EXPECT_EQ(reply->header.argument, 1234);
    }
}

}  // namespace
}  // namespace kavrel::sim::testing
