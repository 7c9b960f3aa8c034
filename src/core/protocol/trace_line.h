#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// One line of a wire trace: a frame sent (">") or received ("<"), or an event of the line ("!")
// such as a time-out, line errors or a closed conversation. Frame lines read
//     "    1234 > 55 05 00 00 00 00 AA 3C | ORDER_ECHO, argument 0, no data, CRC ok"
// (milliseconds since the trace began, the bytes as hex, then the frame decoded); event lines
//     "    3236 ! TIMEOUT! waiting for the header, 0 of 8 bytes came".
// Lines starting with "#" are notes for the reader.
enum class TraceMark : char { Sent = '>', Received = '<', Event = '!' };

struct TraceLine {
    std::uint64_t ms = 0;
    TraceMark mark = TraceMark::Event;
    std::vector<std::uint8_t> bytes;  // frame lines
    std::string text;                 // the decoding of a frame line, or the event

    friend bool operator==(const TraceLine&, const TraceLine&) = default;
};

// What the bytes of one frame say: "ORDER_GET_RAM, argument 1, 48 data bytes, CRC ok", or the
// same with what is wrong instead of "CRC ok" ("header CRC wrong: 3C, the header gives 5A",
// "start byte 00, not 55", "12 of 48 data bytes", "data CRC wrong: ...", "5 bytes after the
// frame"). An error reply names its code and text.
std::string DescribeFrame(std::span<const std::uint8_t> bytes);

// True when the bytes are one whole frame whose start byte and CRCs hold.
bool FrameIsSound(std::span<const std::uint8_t> bytes);

std::string TraceFrameLine(std::uint64_t ms, TraceMark mark, std::span<const std::uint8_t> bytes);
std::string TraceEventLine(std::uint64_t ms, std::string_view text);
// The note that opens a trace file and says how to read it.
std::string TraceHeading();

// Reads a line written by TraceFrameLine or TraceEventLine; nothing for a note, a blank line or
// a line of another form.
std::optional<TraceLine> ParseTraceLine(std::string_view line);

}  // namespace kavrel
