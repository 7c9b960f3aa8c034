#include "sim/link_session.h"

#include <gtest/gtest.h>

#include "core/protocol/orders.h"

namespace kavrel::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::microseconds;
using std::chrono::milliseconds;

class LinkSessionTest : public ::testing::Test {
  protected:
    SensorModel model{SensorIdentity{}, SceneSettings{}, factoryConfiguration(), 0};  // 9600 baud
    FaultPlan faults;
    Clock::time_point t0 = Clock::now();

    // Everything the session hands out at `at`, as a writer that takes it all would.
    static Bytes take(LinkSession& s, Clock::time_point at) {
        Bytes out;
        for (auto bytes = s.writable(at); !bytes.empty(); bytes = s.writable(at)) {
            out.insert(out.end(), bytes.begin(), bytes.end());
            s.wrote(bytes.size(), at);
        }
        return out;
    }
};

TEST_F(LinkSessionTest, PacedRepliesLeaveNoFasterThanTheBaudRate) {
    LinkSession s(model, faults, true, {});
    const microseconds byte{1042};  // 10 bits at 9600 bit/s
    s.received(BuildFrameBytes(ORDER_ECHO, 0), t0);
    // The 8-byte request itself takes 8 byte times; the first reply byte then one more.
    EXPECT_TRUE(take(s, t0 + byte * 8).empty());
    EXPECT_EQ(take(s, t0 + byte * 9).size(), 1u);
    EXPECT_EQ(take(s, t0 + byte * 12).size(), 3u);
    const Bytes reply = BuildFrameBytes(ORDER_ECHO, 1234);
    EXPECT_EQ(take(s, t0 + byte * 40), Bytes(reply.begin() + 4, reply.end()));
    ASSERT_FALSE(s.nextWake(false).has_value());
}

TEST_F(LinkSessionTest, BaudChangeTakesEffectAfterItsReplyHasLeft) {
    LinkSession s(model, faults, true, {});
    s.received(BuildFrameBytes(ORDER_SET_BAUDRATE, 4), t0);
    EXPECT_EQ(take(s, t0 + milliseconds(12)).size(), 3u);  // request 8.3 ms, then 3 of 8 bytes
    EXPECT_EQ(model.baudIndex(), 0);
    EXPECT_EQ(take(s, t0 + milliseconds(20)).size(), 5u);
    EXPECT_EQ(model.baudIndex(), 4);
}

TEST_F(LinkSessionTest, UnpacedRepliesFollowLateAndSplitFaults) {
    LinkSession s(model, faults, false, {});
    auto late = parseFault("late-reply=100");
    faults.set(*late.rule);
    s.received(BuildFrameBytes(ORDER_ECHO, 0), t0);
    EXPECT_TRUE(take(s, t0 + milliseconds(99)).empty());
    EXPECT_EQ(s.nextWake(false), t0 + milliseconds(100));
    EXPECT_EQ(take(s, t0 + milliseconds(100)).size(), 8u);

    faults.clear();
    faults.set(*parseFault("split-reply=4").rule);
    const auto t1 = t0 + milliseconds(200);
    s.received(BuildFrameBytes(ORDER_ECHO, 0), t1);
    EXPECT_EQ(take(s, t1).size(), 4u);
    EXPECT_EQ(take(s, t1 + milliseconds(1)).size(), 0u);
    EXPECT_EQ(take(s, t1 + milliseconds(2)).size(), 4u);
}

TEST_F(LinkSessionTest, HalfRequestsExpireAndAGarbledRequestGetsErrorReplyTwo) {
    Bytes logged;
    SessionHooks hooks;
    hooks.requestReceived = [&](const ReceivedFrame& f) { logged = f.bytes; };
    LinkSession s(model, faults, false, hooks);
    Bytes echo = BuildFrameBytes(ORDER_ECHO, 0);
    s.received(std::span(echo).first(5), t0);
    s.expire(t0 + LinkSession::kPartialRequestTimeout);
    s.received(std::span(echo).subspan(5), t0 + milliseconds(600));  // the rest alone is no frame
    EXPECT_TRUE(take(s, t0 + milliseconds(600)).empty());

    // The header came through, the data did not: the sensor reports a garbled request.
    Bytes set = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(48, 0));
    set.back() ^= 1;
    s.received(set, t0 + milliseconds(700));
    EXPECT_EQ(logged, set);
    EXPECT_EQ(take(s, t0 + milliseconds(700)), BuildFrameBytes(ORDER_ERROR_REPLY, 2));
    s.received(BuildFrameBytes(ORDER_GET_RAM, 0), t0 + milliseconds(710));
    const Bytes stored = take(s, t0 + milliseconds(710));
    ASSERT_EQ(stored.size(), 8u + 48u);
    EXPECT_NE(Bytes(stored.begin() + 8, stored.end()), Bytes(48, 0));  // nothing was stored

    // A damaged header is no request at all: no reply.
    Bytes badHeader = echo;
    badHeader[7] ^= 1;
    s.received(badHeader, t0 + milliseconds(750));
    EXPECT_TRUE(take(s, t0 + milliseconds(750)).empty());
    s.received(echo, t0 + milliseconds(800));
    EXPECT_EQ(take(s, t0 + milliseconds(800)), BuildFrameBytes(ORDER_ECHO, 1234));
}

TEST_F(LinkSessionTest, ARunResultWaitsForTheSensorsNextMeasurement) {
    const LineClock clock{t0, milliseconds(10)};
    LinkSession s(model, faults, false, {}, clock);
    const auto runResult = BuildFrameBytes(ORDER_RUN_RESULT, 0);

    s.received(runResult, t0 + milliseconds(3));
    EXPECT_TRUE(take(s, t0 + milliseconds(9)).empty());
    EXPECT_EQ(s.nextWake(false), t0 + milliseconds(10));
    EXPECT_EQ(take(s, t0 + milliseconds(10)).size(), 8u + 90u);

    // Other orders are answered at once; the next result waits for the measurement after 10 ms.
    s.received(BuildFrameBytes(ORDER_VIDEO_DATA, 0), t0 + milliseconds(10));
    EXPECT_EQ(take(s, t0 + milliseconds(10)).size(), 8u + 512u);
    s.received(runResult, t0 + milliseconds(10));
    EXPECT_TRUE(take(s, t0 + milliseconds(19)).empty());
    EXPECT_EQ(take(s, t0 + milliseconds(20)).size(), 8u + 90u);

    // Without a measurement period the result leaves at once.
    LinkSession flatOut(model, faults, false, {}, LineClock{t0, milliseconds(0)});
    flatOut.received(runResult, t0 + milliseconds(3));
    EXPECT_EQ(take(flatOut, t0 + milliseconds(3)).size(), 8u + 90u);
}

}  // namespace
}  // namespace kavrel::sim
