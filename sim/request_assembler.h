#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/protocol/frame.h"

namespace kavrel::sim {

struct ReceivedFrame {
    FrameHeader header;
    std::vector<std::uint8_t> bytes;  // header and data as they arrived
    bool dataValid = false;

    std::span<const std::uint8_t> data() const {
        return std::span<const std::uint8_t>(bytes).subspan(kHeaderSize);
    }
};

// Cuts a byte stream into request frames. Bytes before a start byte are dropped; a start byte
// whose header fails its CRC (or announces more than a frame buffer holds) is dropped too and the
// search goes on from the next byte, so the stream resynchronises after garbage or lost bytes.
// Never holds more than one frame buffer of bytes.
class RequestAssembler {
  public:
    std::vector<ReceivedFrame> feed(std::span<const std::uint8_t> bytes);
    bool hasPartial() const { return !buffer_.empty(); }
    void reset() { buffer_.clear(); }

  private:
    void extract(std::vector<ReceivedFrame>& out);

    std::vector<std::uint8_t> buffer_;
};

}  // namespace kavrel::sim
