// Arbitrary bytes as a reply: the header and data checks must hold their promises on any input.
#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"

using namespace kavrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto header = bytes.first<kHeaderSize>();
    const FrameHeader h = ParseHeader(header);
    const HeaderCheck check = CheckHeader(header);

    if (check != HeaderCheck::Invalid && (h.start != kFrameStart || Crc8(header) != 0))
        std::abort();
    if ((check == HeaderCheck::DataTooLong) !=
        (check != HeaderCheck::Invalid && h.dataLength > kMaxFrameData))
        std::abort();
    if (IsErrorReply(h)) (void)ErrorReplyText(h.argument);

    // A valid reply with valid data is exactly the frame that its fields build.
    const auto rest = bytes.subspan(kHeaderSize);
    if (check == HeaderCheck::Valid && DataValid(h, rest)) {
        const auto rebuilt = BuildFrameBytes(h.order, h.argument, rest);
        if (!std::equal(rebuilt.begin(), rebuilt.end(), bytes.begin(), bytes.end())) std::abort();
    }
    return 0;
}
