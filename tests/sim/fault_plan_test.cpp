/*
 * Checks how fault texts become rules and how a FaultPlan applies them to replies. parseFault
 * turns a text into a rule, set() adds it to the plan, and shape() turns a complete reply frame
 * into a Delivery of timed segments. Most checks join those segments again and compare the bytes
 * with a frame built for the purpose. Plans count the requests they see, so the order and number
 * of calls matter in the interval test.
 */
#include "sim/fault_plan.h"

#include <gtest/gtest.h>

#include "core/protocol/frame.h"
#include "core/protocol/orders.h"

namespace kavrel::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes joined(const Delivery& d) {
    Bytes all;
    for (const auto& s : d.segments) all.insert(all.end(), s.bytes.begin(), s.bytes.end());
    return all;
}

// The fixed-size span needs at least kHeaderSize bytes in b; a shorter buffer would be read past
// its end.
HeaderCheck headerCheck(const Bytes& b) {
    return CheckHeader(std::span<const std::uint8_t, kHeaderSize>(b.data(), kHeaderSize));
}

// A text that does not parse fails the test but still yields a default rule, so the remaining
// checks run.
FaultRule rule(const char* text) {
    const auto parsed = parseFault(text);
    EXPECT_TRUE(parsed.rule) << text << ": " << parsed.error;
    return parsed.rule.value_or(FaultRule{});
}

TEST(FaultPlan, EachKindShapesTheReplyAsItsNameSays) {
    const Bytes data(48, 0x11);
    const Bytes reply = BuildFrameBytes(ORDER_GET_RAM, 0, data);
    const auto shaped = [&](const char* fault) {
        // A new plan for each call keeps the faults from adding up and starts the request count
        // afresh.
        FaultPlan plan;
        plan.set(rule(fault));
        return plan.shape(reply);
    };

    EXPECT_TRUE(shaped("no-reply").segments.empty());
    EXPECT_EQ(shaped("late-reply=300").segments.front().pauseBefore,
              std::chrono::milliseconds(300));
    EXPECT_EQ(joined(shaped("late-reply=300")), reply);

    EXPECT_EQ(headerCheck(joined(shaped("bad-header-crc"))), HeaderCheck::Invalid);

    const Bytes badData = joined(shaped("bad-data-crc"));
    // The header has to stay intact, so that the failure below can only come from the data.
    ASSERT_EQ(headerCheck(badData), HeaderCheck::Valid);
    EXPECT_FALSE(DataValid(
        ParseHeader(std::span<const std::uint8_t, kHeaderSize>(badData.data(), kHeaderSize)),
        std::span(badData).subspan(kHeaderSize)));

    EXPECT_EQ(joined(shaped("error-1")), BuildFrameBytes(ORDER_ERROR_REPLY, 1));
    EXPECT_EQ(joined(shaped("error-2")), BuildFrameBytes(ORDER_ERROR_REPLY, 2));
    EXPECT_EQ(joined(shaped("error-other=9")), BuildFrameBytes(ORDER_ERROR_REPLY, 9));

    // 28 of the 48 data bytes are dropped, and the frame is rebuilt around the other 20 so that it
    // is consistent in itself.
    EXPECT_EQ(joined(shaped("short-data=28")), BuildFrameBytes(ORDER_GET_RAM, 0, Bytes(20, 0x11)));

    const Bytes oversized = joined(shaped("oversized-length"));
    EXPECT_EQ(headerCheck(oversized), HeaderCheck::DataTooLong);
    // The length field is little-endian in bytes 4 and 5.
    EXPECT_EQ(oversized[4] | (oversized[5] << 8), 2041);

    const Delivery cut = shaped("disconnect-mid-reply");
    EXPECT_TRUE(cut.disconnectAfter);
    // The cut comes halfway: 28 of 56 bytes, the 8-byte header and 20 of data.
    EXPECT_EQ(joined(cut), Bytes(reply.begin(), reply.begin() + 28));

    const Delivery pieces = shaped("split-reply=5");
    EXPECT_EQ(pieces.segments.size(), 12u);  // 56 bytes in pieces of 5
    // Eleven pieces of 5 make 55 bytes, which leaves one for the twelfth.
    EXPECT_EQ(pieces.segments.back().bytes.size(), 1u);
    EXPECT_EQ(joined(pieces), reply);

    const Bytes garbage = joined(shaped("garbage-before=3"));
    EXPECT_EQ(garbage.size(), reply.size() + 3);
    EXPECT_EQ(Bytes(garbage.begin() + 3, garbage.end()), reply);
}

TEST(FaultPlan, StrikesEveryNthRequestAndStoreDifferentOnlyStores) {
    FaultPlan plan;
    plan.set(rule("no-reply:3"));
    plan.set(rule("store-different:2"));
    const Bytes reply = BuildFrameBytes(ORDER_ECHO, 1234);
    std::vector<bool> silent;
    // Each shape() call counts as one request, so with an interval of 3 the third and sixth get no
    // reply.
    for (int i = 0; i < 6; ++i) silent.push_back(plan.shape(reply).segments.empty());
    EXPECT_EQ(silent, (std::vector<bool>{false, false, true, false, false, true}));

    // Only the two SEND orders count. SEND_RAM is the first store and SEND_EEPROM the second,
    // which is the one struck; had GET_RAM counted, SEND_RAM would already have been hit.
    EXPECT_FALSE(plan.storeDifferentNow(ORDER_GET_RAM));
    EXPECT_FALSE(plan.storeDifferentNow(ORDER_SEND_RAM));
    EXPECT_FALSE(plan.storeDifferentNow(ORDER_ECHO));
    EXPECT_TRUE(plan.storeDifferentNow(ORDER_SEND_EEPROM));

    plan.clear();
    EXPECT_EQ(joined(plan.shape(reply)), reply);
}

TEST(FaultPlan, ParsingRejectsWhatItCannotDo) {
    for (const char* bad : {"bogus", "no-reply=3", "late-reply=x", "split-reply=0",
                            "oversized-length=100", "no-reply:0", "garbage-before=5:x"})
        EXPECT_FALSE(parseFault(bad).rule) << bad;
    // The number after "=" is the fault's value, the one after ":" its interval.
    const FaultRule r = rule("late-reply=40:7");
    EXPECT_EQ(r.kind, FaultKind::LateReply);
    EXPECT_EQ(r.value, 40u);
    EXPECT_EQ(r.everyN, 7u);
    EXPECT_NE(faultHelpText().find("store-different"), std::string::npos);
}

}  // namespace
}  // namespace kavrel::sim
