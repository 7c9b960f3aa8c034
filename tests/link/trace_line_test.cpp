// The lines of a wire trace: what a frame's bytes are said to be, and reading a line back.
#include "core/protocol/trace_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/orders.h"

namespace kavrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// BuildFrameBytes fills in both CRCs, so a frame from here is sound until changed() or resized()
// damages its copy.
Bytes frame(std::uint8_t order, std::uint16_t argument, const Bytes& data = {}) {
    return BuildFrameBytes(order, argument, data);
}

// Takes the frame by value, so the caller's copy stays whole. No CRC is worked out again, which is
// what makes the altered byte show up as a CRC error.
Bytes changed(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// Cuts the frame short or pads it with 0x11, depending on its present length; the header goes on
// announcing the old data length.
Bytes resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0x11);
    return bytes;
}

TEST(TraceLine, DescribesWhatAFrameSaysAndWhatIsWrongWithIt) {
    // 8 header bytes and 48 data bytes make 56. Cut to 28, the frame keeps 28 - 8 = 20 data bytes;
    // stretched to 61, it has 61 - 56 = 5 bytes too many.
    const Bytes params = frame(ORDER_GET_RAM, 1, Bytes(48, 7));
    struct Case {
        Bytes bytes;
        const char* text;
        bool sound;
    };
    const Case cases[] = {
        {frame(ORDER_ECHO, 0), "ORDER_ECHO, argument 0, no data, CRC ok", true},
        {frame(ORDER_ECHO, 1234), "ORDER_ECHO, argument 1234, no data, CRC ok", true},
        {params, "ORDER_GET_RAM, argument 1, 48 data bytes, CRC ok", true},
        {frame(ORDER_TEACH, 24, Bytes(1, 0)), "ORDER_TEACH, argument 24, 1 data byte, CRC ok",
         true},
        {frame(0x42, 3), "order 42, argument 3, no data, CRC ok", true},
        {frame(ORDER_ERROR_REPLY, 1),
         "error reply, code 1 (INVALIDE ORDER NUMBER!), no data, CRC ok", true},
        {frame(ORDER_ERROR_REPLY, 7), "error reply, code 7, no data, CRC ok", true},
        {Bytes{0x55, 0x05, 0x00}, "incomplete header, 3 of 8 bytes", false},
        {Bytes{}, "incomplete header, 0 of 8 bytes", false},
        {changed(frame(ORDER_ECHO, 0), 0, 0x00), "start byte 00, not 55", false},
        {changed(frame(ORDER_ECHO, 0), 7, 0x3D), "header CRC wrong: 3D, the header gives 3C",
         false},
        {changed(params, 20, 0xFF), "ORDER_GET_RAM, argument 1, 48 data bytes, data CRC wrong",
         false},
        {resized(params, 28), "ORDER_GET_RAM, argument 1, 48 data bytes, 20 of 48 data bytes",
         false},
        {resized(params, 61), "ORDER_GET_RAM, argument 1, 48 data bytes, 5 bytes after the frame",
         false},
    };
    for (const Case& c : cases) {
        const std::string text = DescribeFrame(c.bytes);
        // A wrong data CRC names both values; the test needs only its start.
        EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
        EXPECT_EQ(FrameIsSound(c.bytes), c.sound) << c.text;
    }
    // The length stands low byte first: 0xF9 + 0x07 * 256 = 249 + 1792 = 2041. The header CRC has
    // to be made anew after the change, or the description would stop at a wrong header CRC and
    // never get to the length.
    const Bytes tooLong = [] {
        Bytes header = frame(ORDER_RUN_RESULT, 0);
        header[4] = 0xF9;  // 2041 data bytes
        header[5] = 0x07;
        header[7] = Crc8(std::span(header).first(7));
        return header;
    }();
    EXPECT_EQ(DescribeFrame(tooLong),
              "ORDER_RUN_RESULT, argument 0, 2041 data bytes, more data than a frame buffer holds");
    EXPECT_FALSE(FrameIsSound(tooLong));
}

TEST(TraceLine, FrameAndEventLinesReadBack) {
    // The time is padded to eight columns, so 1234 gets four leading spaces.
    const Bytes echo = frame(ORDER_ECHO, 0);
    const std::string sent = TraceFrameLine(1234, TraceMark::Sent, echo);
    EXPECT_EQ(sent, "    1234 > 55 05 00 00 00 00 AA 3C | ORDER_ECHO, argument 0, no data, CRC ok");
    EXPECT_EQ(ParseTraceLine(sent),
              (TraceLine{1234, TraceMark::Sent, echo, "ORDER_ECHO, argument 0, no data, CRC ok"}));

    // Eleven digits overrun the padded column and the value does not fit 32 bits, yet it must read
    // back unchanged.
    const Bytes reply = frame(ORDER_GET_RAM, 0, Bytes(48, 0));
    const auto received = ParseTraceLine(TraceFrameLine(98765432101, TraceMark::Received, reply));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->ms, 98765432101u);
    EXPECT_EQ(received->mark, TraceMark::Received);
    EXPECT_EQ(received->bytes, reply);

    // An event line has no hex bytes and no bar: all that follows the mark is text, including the
    // exclamation mark within it.
    const std::string timeout =
        TraceEventLine(3236, "TIMEOUT! waiting for the header, 0 of 8 bytes came");
    EXPECT_EQ(timeout, "    3236 ! TIMEOUT! waiting for the header, 0 of 8 bytes came");
    EXPECT_EQ(
        ParseTraceLine(timeout),
        (TraceLine{
            3236, TraceMark::Event, {}, "TIMEOUT! waiting for the header, 0 of 8 bytes came"}));
}

TEST(TraceLine, OtherLinesAreNoTraceLines) {
    // Each line breaks one rule of the format: a missing part, a byte that is not two hex digits,
    // an unknown mark, missing spaces. The last time is above 18446744073709551615, the largest
    // 64-bit number, and must be refused rather than wrapped.
    for (const char* line :
         {"", "   ", "# KAVREL wire trace", "12 > ", "12 > 5 05 | x", "12 > 55 0G | x",
          "12 ? 55 05", "x12 > 55", "12>55 05", "12 > 550 5", "99999999999999999999 ! too late"}) {
        EXPECT_FALSE(ParseTraceLine(line).has_value()) << '"' << line << '"';
    }
    EXPECT_FALSE(ParseTraceLine(TraceHeading()).has_value());
}

}  // namespace
}  // namespace kavrel
