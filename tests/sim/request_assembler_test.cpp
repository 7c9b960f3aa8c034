/*
 * Feeds RequestAssembler hand-built byte streams and checks which request frames it cuts out of
 * them. BuildFrameBytes makes valid frames; the tests then surround, damage or truncate them, pass
 * the bytes to feed and look at the frames that call returns. An unfinished frame stays inside the
 * assembler between calls, where hasPartial shows it and reset drops it.
 */
#include "sim/request_assembler.h"

#include <gtest/gtest.h>

#include "core/protocol/crc8.h"
#include "core/protocol/orders.h"

namespace kavrel::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RequestAssembler, FindsFramesBehindGarbageAndFalseStarts) {
    const Bytes echo = BuildFrameBytes(ORDER_ECHO, 0);
    const Bytes set = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(48, 7));
    Bytes stream = {0x00, 0x55, 0x01, 0x02, 0x55};  // start bytes whose headers do not check
    stream.insert(stream.end(), echo.begin(), echo.end());
    stream.insert(stream.end(), set.begin(), set.end());

    RequestAssembler a;
    std::vector<ReceivedFrame> frames;
    for (std::uint8_t b : stream) {  // byte by byte, as a slow line delivers them
        for (auto& f : a.feed(std::span(&b, 1))) frames.push_back(std::move(f));
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].bytes, echo);
    EXPECT_EQ(frames[1].bytes, set);
    EXPECT_TRUE(frames[1].dataValid);
    EXPECT_FALSE(a.hasPartial());
}

TEST(RequestAssembler, ReportsBadDataAndSkipsOversizedHeaders) {
    Bytes corrupt = BuildFrameBytes(ORDER_SEND_RAM, 1, Bytes(48, 3));
    // Byte 20 lies in the data, behind the 8 header bytes, so the header still checks and the
    // frame is delivered, only marked as having bad data.
    corrupt[20] ^= 0xFF;
    Bytes oversized = BuildFrameBytes(ORDER_ECHO, 0);
    oversized[4] = 0xF9;  // 2041 data bytes
    oversized[5] = 0x07;
    oversized[7] = 0;
    // The check byte is made right again for the changed length, so only the length, one above the
    // 2040 used below, gets this header skipped.
    oversized[7] = Crc8(oversized.data(), 0, 7);
    const Bytes echo = BuildFrameBytes(ORDER_ECHO, 0);

    Bytes stream = corrupt;
    stream.insert(stream.end(), oversized.begin(), oversized.end());
    stream.insert(stream.end(), echo.begin(), echo.end());
    RequestAssembler a;
    const auto frames = a.feed(stream);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].dataValid);
    EXPECT_EQ(frames[1].bytes, echo);
}

TEST(RequestAssembler, StaysBoundedUnderAFlood) {
    RequestAssembler a;
    const Bytes flood(1 << 20, 0x55);  // a megabyte of start bytes, none with a valid header
    EXPECT_TRUE(a.feed(flood).empty());
    const Bytes halfSet = [] {
        Bytes b = BuildFrameBytes(ORDER_SEND_RAM, 0, Bytes(2040, 1));
        b.resize(1000);
        return b;
    }();
    EXPECT_TRUE(a.feed(halfSet).empty());
    EXPECT_TRUE(a.hasPartial());
    // Without the reset the 8 echo bytes would count as data of the pending frame, which has 1000
    // of its 2048 bytes, and feed would return nothing.
    a.reset();
    const Bytes echo = BuildFrameBytes(ORDER_ECHO, 0);
    EXPECT_EQ(a.feed(echo).size(), 1u);
}

}  // namespace
}  // namespace kavrel::sim
