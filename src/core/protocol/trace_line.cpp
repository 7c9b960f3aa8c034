/*
 * Writes the lines of a wire trace and reads them back. TraceFrameLine joins the stamp, the hex
 * bytes and the decoded text; ParseTraceLine splits at the same separator and recovers the bytes
 * with parseHex. The frame checks are all in fault, which both DescribeFrame and FrameIsSound use,
 * so the text and the yes-or-no answer agree.
 */
#include "core/protocol/trace_line.h"

#include <cstdio>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/orders.h"

namespace kavrel {

namespace {

// Writer and parser share this separator. After a change here, traces written earlier may no
// longer parse, as their decoded text would be read as hex.
constexpr std::string_view kBytesEnd = " | ";

std::string hexByte(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty()) text.push_back(' ');
        text += hexByte(b);
    }
    return text;
}

std::string stamp(std::uint64_t ms, TraceMark mark) {
    char head[32];
    // The time is padded to eight columns but may grow past them, so the parser goes by digits and
    // spaces, not by columns. Even a 20-digit time needs only 24 characters with its terminator.
    std::snprintf(head, sizeof head, "%8llu %c ", static_cast<unsigned long long>(ms),
                  static_cast<char>(mark));
    return head;
}

std::string orderText(const FrameHeader& h) {
    // In an error reply the argument field carries the error code, so it is looked up as text
    // instead of being shown as an argument.
    if (IsErrorReply(h)) {
        const auto text = ErrorReplyText(h.argument);
        return "error reply, code " + std::to_string(h.argument) +
               (text ? " (" + std::string(*text) + ")" : std::string());
    }
    const std::string_view name = OrderName(h.order);
    return (name.empty() ? "order " + hexByte(h.order) : std::string(name)) + ", argument " +
           std::to_string(h.argument);
}

std::string dataText(std::size_t length) {
    if (length == 0) return "no data";
    return std::to_string(length) + (length == 1 ? " data byte" : " data bytes");
}

// What is wrong with the frame, or nothing when it is sound.
std::optional<std::string> fault(std::span<const std::uint8_t> bytes) {
    // The caller must have checked for at least kHeaderSize bytes; taking first from a shorter
    // span is undefined.
    const auto header = bytes.first<kHeaderSize>();
    const FrameHeader h = ParseHeader(header);
    // The checks run from the front of the frame, because each relies on the one before: the data
    // length means something only once the header CRC holds.
    if (h.start != kFrameStart) return "start byte " + hexByte(h.start) + ", not 55";
    // The CRC covers the header without its last byte, which is the CRC itself.
    if (const std::uint8_t crc = Crc8(header.first(kHeaderSize - 1)); crc != h.headerCrc)
        return "header CRC wrong: " + hexByte(h.headerCrc) + ", the header gives " + hexByte(crc);
    if (h.dataLength > kMaxFrameData) return std::string("more data than a frame buffer holds");
    const auto data = bytes.subspan(kHeaderSize);
    // This must precede the data CRC, which would otherwise read past the end of the span.
    if (data.size() < h.dataLength)
        return std::to_string(data.size()) + " of " + std::to_string(h.dataLength) + " data bytes";
    if (const std::uint8_t crc = Crc8(data.first(h.dataLength)); crc != h.dataCrc)
        return "data CRC wrong: " + hexByte(h.dataCrc) + ", the data gives " + hexByte(crc);
    // Surplus bytes are tested last, so they are reported only when the frame in front of them is
    // in order.
    if (data.size() > h.dataLength)
        return std::to_string(data.size() - h.dataLength) + " bytes after the frame";
    return std::nullopt;
}

std::optional<std::uint8_t> hexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        if (at + 1 >= text.size()) return std::nullopt;
        const auto high = hexValue(text[at]), low = hexValue(text[at + 1]);
        if (!high || !low) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
        at += 2;
        // Each pair must end at a space or at the end of the text: "55 05" gives two bytes, "5505"
        // is refused.
        if (at < text.size() && text[at] != ' ') return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string DescribeFrame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize)
        return "incomplete header, " + std::to_string(bytes.size()) + " of 8 bytes";
    const FrameHeader h = ParseHeader(bytes.first<kHeaderSize>());
    const auto wrong = fault(bytes);
    // With a wrong start byte or header CRC the order and length mean nothing, so the fault stands
    // alone. Later faults follow the decoded header.
    if (wrong && h.start != kFrameStart) return *wrong;
    // rfind at position 0 is a starts-with test. It depends on the wording in fault, so the two
    // must change together.
    if (wrong && wrong->rfind("header CRC", 0) == 0) return *wrong;
    return orderText(h) + ", " + dataText(h.dataLength) + ", " + wrong.value_or("CRC ok");
}

bool FrameIsSound(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kHeaderSize && !fault(bytes);
}

std::string TraceFrameLine(std::uint64_t ms, TraceMark mark, std::span<const std::uint8_t> bytes) {
    return stamp(ms, mark) + hexBytes(bytes) + std::string(kBytesEnd) + DescribeFrame(bytes);
}

std::string TraceEventLine(std::uint64_t ms, std::string_view text) {
    return stamp(ms, TraceMark::Event) + std::string(text);
}

std::string TraceHeading() {
    return "# KAVREL wire trace: milliseconds since the start, > sent, < received, ! event";
}

std::optional<TraceLine> ParseTraceLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
    line.remove_prefix(first);
    // "<ms> <mark> <rest>"
    const std::size_t digits = line.find_first_not_of("0123456789");
    // Nineteen digits always fit in 64 bits, while twenty might overflow the sum below. The three
    // further characters are the space, the mark and the second space; an event may have empty
    // text after them.
    if (digits == 0 || digits > 19 || digits == std::string_view::npos ||
        line.size() < digits + 3 || line[digits] != ' ' || line[digits + 2] != ' ')
        return std::nullopt;
    TraceLine parsed;
    for (const char c : line.substr(0, digits))
        parsed.ms = parsed.ms * 10 + static_cast<std::uint64_t>(c - '0');
    const char mark = line[digits + 1];
    const std::string_view rest = line.substr(digits + 3);
    if (mark == static_cast<char>(TraceMark::Event)) {
        parsed.text = std::string(rest);
        return parsed;
    }
    // Checked before the cast below, so that a parsed line carries only marks the enum names.
    if (mark != static_cast<char>(TraceMark::Sent) &&
        mark != static_cast<char>(TraceMark::Received))
        return std::nullopt;
    parsed.mark = static_cast<TraceMark>(mark);
    // Without a separator the whole rest is taken as hex, and a line of bytes alone is accepted
    // with empty text.
    const std::size_t bar = rest.find(kBytesEnd);
    auto bytes = parseHex(rest.substr(0, bar));
    if (!bytes || bytes->empty()) return std::nullopt;
    parsed.bytes = std::move(*bytes);
    // The decoded text is kept as written, not worked out again from the bytes.
    if (bar != std::string_view::npos)
        parsed.text = std::string(rest.substr(bar + kBytesEnd.size()));
    return parsed;
}

}  // namespace kavrel
