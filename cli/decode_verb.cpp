// Explains a frame given as hex bytes: every header field, both CRCs and what is missing or left
// over. With --trace, every frame of a wire trace file.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/orders.h"
#include "frame_explanation.h"
#include "hex_text.h"
#include "verb.h"
#include "verb_args.h"

namespace kavrel::cli {

namespace {

std::string hexByte(std::uint8_t b) {
    return formatHexBytes(std::span<const std::uint8_t>(&b, 1));
}

// Lines of the explanation start with this (a trace's frames are indented under their line).
std::string_view indent;

// The views carry no terminating null, so each is printed with its length as the precision. Names
// are padded to 13 columns to line the texts up.
void field(std::string_view name, const std::string& text) {
    std::printf("%.*s%-13.*s%s\n", static_cast<int>(indent.size()), indent.data(),
                static_cast<int>(name.size()), name.data(), text.c_str());
}

std::string orderText(std::uint8_t order) {
    const std::string_view name = OrderName(order);
    return hexByte(order) + " " +
           (name.empty() ? std::string("(no order the program sends)") : std::string(name));
}

// Checks the data block against the header; returns whether it is whole and its CRC holds.
bool explainData(const FrameHeader& h, std::span<const std::uint8_t> rest) {
    const std::size_t length = h.dataLength;
    bool valid = true;
    // Without data the stored CRC is only described, never checked, so its value cannot make the
    // frame invalid. Bytes that follow are still reported as extra below.
    if (length == 0) {
        field("data CRC",
              hexByte(h.dataCrc) +
                  (h.dataCrc == kCrcStart ? " (no data)" : " (no data; requests carry AA)"));
        field("data", "none");
    } else if (rest.size() < length) {
        field("data CRC", hexByte(h.dataCrc) + " not checked");
        field("data", std::to_string(rest.size()) + " of " + std::to_string(length) + " bytes, " +
                          std::to_string(length - rest.size()) + " missing");
        // The CRC stays unchecked here because first(length) must not reach past the bytes
        // present. With a length of 10 and 4 bytes left, the line reads "4 of 10 bytes, 6
        // missing".
        valid = false;
    } else {
        const std::uint8_t crc = Crc8(rest.first(length));
        const bool crcOk = crc == h.dataCrc;
        field("data CRC",
              hexByte(h.dataCrc) + (crcOk ? " ok" : " wrong, the data gives " + hexByte(crc)));
        field("data", std::to_string(length) + " bytes");
        valid = crcOk;
    }
    // Leftover bytes make the result invalid even when the data CRC holds, since the input must be
    // exactly one frame.
    if (rest.size() > length) {
        field("extra", std::to_string(rest.size() - length) + " bytes after the frame");
        valid = false;
    }
    return valid;
}

}  // namespace

bool explainFrame(std::span<const std::uint8_t> all, std::string_view lineStart) {
    // field() reads this shared prefix, so it has to be set before the first line is printed. It
    // is only a view: the caller's text must live until the explanation is finished.
    indent = lineStart;
    // This must come before first<kHeaderSize>(), which requires that many bytes.
    if (all.size() < kHeaderSize) {
        field("header", "incomplete: " + std::to_string(all.size()) + " of 8 bytes");
        field("frame", "invalid");
        return false;
    }
    const auto headerBytes = all.first<kHeaderSize>();
    const FrameHeader h = ParseHeader(headerBytes);
    const HeaderCheck check = CheckHeader(headerBytes);

    field("start byte", hexByte(h.start) + (h.start == kFrameStart ? " ok" : " wrong, must be 55"));
    field("order", orderText(h.order));
    char argument[32];
    std::snprintf(argument, sizeof argument, "%u (0x%04X)", unsigned{h.argument},
                  unsigned{h.argument});
    field("argument", argument);
    field("data length",
          std::to_string(h.dataLength) +
              (check == HeaderCheck::DataTooLong ? " more than a frame buffer holds (2040)" : ""));
    // The header CRC covers the seven bytes before it, and is recomputed here so that a mismatch
    // can show the expected value.
    const std::uint8_t expected = Crc8(headerBytes.first(7));
    field("header CRC",
          hexByte(h.headerCrc) +
              (expected == h.headerCrc ? " ok" : " wrong, the header gives " + hexByte(expected)));

    bool valid = check == HeaderCheck::Valid;
    // A length beyond the buffer limit is not followed into the data, and the frame is already
    // invalid by then. After any other header fault the data is still explained: explainData
    // stands left of && so that its lines are printed even when valid is already false.
    if (check != HeaderCheck::DataTooLong)
        valid = explainData(h, all.subspan(kHeaderSize)) && valid;
    // The argument is read as an error code only when the header is sound. An error reply does not
    // change the verdict: an intact one is still a valid frame.
    if (check == HeaderCheck::Valid && IsErrorReply(h)) {
        const auto text = ErrorReplyText(h.argument);
        field("error reply",
              "code " + std::to_string(h.argument) + ": " +
                  (text ? std::string(*text) : std::string("(no text for this code)")));
    }
    field("frame", valid ? "valid" : "invalid");
    return valid;
}

int runDecode(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"--trace"}, error);
    if (!parsed) return usageError("decode", error);
    if (const auto trace = parsed->option("--trace")) {
        if (!parsed->words.empty())
            return usageError("decode", "--trace takes one FILE and nothing else");
        return runDecodeTrace({"--trace", *trace});
    }
    const auto bytes = parseHexBytes(parsed->words);
    // Text that does not parse as hex bytes, or gives none, is a usage error. Bytes that parse but
    // form no valid frame, such as 55 05 alone, are explained and give kExitFailed.
    if (parsed->words.empty() || !bytes || bytes->empty())
        return usageError("decode", "expects the frame as hex bytes, e.g. 55 05 D2 04 00 00 AA EF");
    return explainFrame(*bytes, "") ? kExitOk : kExitFailed;
}

}  // namespace kavrel::cli
