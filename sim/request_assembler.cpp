/*
 * Collects incoming bytes in a buffer and cuts complete request frames out of it. feed() tops the
 * buffer up and calls extract(), in turns, until the input is used up; an unfinished frame stays
 * buffered for the next call.
 */
#include "sim/request_assembler.h"

#include <algorithm>

namespace kavrel::sim {

std::vector<ReceivedFrame> RequestAssembler::feed(std::span<const std::uint8_t> bytes) {
    std::vector<ReceivedFrame> frames;
    while (!bytes.empty()) {
        // The loop moves on only if extract() leaves room, which needs CheckHeader to refuse
        // frames longer than the buffer.
        const std::size_t room = kFrameBufferSize - buffer_.size();
        const std::size_t n = std::min(room, bytes.size());
        buffer_.insert(buffer_.end(), bytes.begin(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(n));
        bytes = bytes.subspan(n);
        extract(frames);
    }
    return frames;
}

void RequestAssembler::extract(std::vector<ReceivedFrame>& out) {
    std::size_t at = 0;
    while (true) {
        const auto start = std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(at),
                                     buffer_.end(), kFrameStart);
        at = static_cast<std::size_t>(start - buffer_.begin());
        if (buffer_.size() - at < kHeaderSize) break;
        const std::span<const std::uint8_t, kHeaderSize> head(buffer_.data() + at, kHeaderSize);
        if (CheckHeader(head) != HeaderCheck::Valid) {
            // Only the start byte is skipped, as the real start may lie among the bytes just taken
            // for a header.
            ++at;
            continue;
        }
        const FrameHeader header = ParseHeader(head);
        const std::size_t total = kHeaderSize + header.dataLength;
        if (buffer_.size() - at < total) break;
        ReceivedFrame frame;
        frame.header = header;
        frame.bytes.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(at),
                           buffer_.begin() + static_cast<std::ptrdiff_t>(at + total));
        // Needs frame.bytes filled first. A frame with bad data is still delivered, marked by this
        // flag.
        frame.dataValid = DataValid(header, frame.data());
        out.push_back(std::move(frame));
        at += total;
    }
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace kavrel::sim
