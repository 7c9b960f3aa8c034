// Verbs on raw frames: build a request, compute a CRC.
#include "frame_verbs.h"

#include <iostream>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "hex_text.h"

namespace kavrel::cli {

int runFrame(const std::vector<std::string>& args) {
    if (args.size() < 2) return usageError("frame", "expects ORDER ARGUMENT [DATAHEX]");
    const auto order = parseNumber(args[0], 0xFF);
    if (!order)
        return usageError("frame", "ORDER must be a number from 0 to 255 (decimal or 0x-hex)");
    const auto argument = parseNumber(args[1], 0xFFFF);
    if (!argument)
        return usageError("frame", "ARGUMENT must be a number from 0 to 65535 (decimal or 0x-hex)");
    // The words after the first two are read as one run of digits, so `55 AA` and `55AA` give the
    // same block. Without such words the result is an empty list, not nothing, and the frame is
    // built without data.
    const auto data = parseHexBytes(std::vector<std::string>(args.begin() + 2, args.end()));
    if (!data) return usageError("frame", "DATAHEX must be pairs of hex digits");
    if (data->size() > kMaxFrameData)
        return usageError("frame", "a frame carries at most 2040 data bytes");
    // The casts lose nothing, because parseNumber has already refused an order above 0xFF and an
    // argument above 0xFFFF.
    const auto frame = BuildFrameBytes(static_cast<std::uint8_t>(*order),
                                       static_cast<std::uint16_t>(*argument), *data);
    std::cout << formatHexBytes(frame) << '\n';
    return kExitOk;
}

int runCrc(const std::vector<std::string>& args) {
    const auto bytes = parseHexBytes(args);
    if (!bytes) return usageError("crc", "expects hex bytes, e.g. 55 05 00 00 00 00 AA");
    // The bytes may be an empty list here: parseHexBytes refuses bad digits and odd counts, not
    // missing words.
    const std::uint8_t crc = Crc8(*bytes);
    std::cout << formatHexBytes(std::span<const std::uint8_t>(&crc, 1)) << '\n';
    return kExitOk;
}

}  // namespace kavrel::cli
