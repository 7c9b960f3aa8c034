#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kavrel {

inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kFrameBufferSize = 2048;
// A frame buffer holds the header and at most this many data bytes.
inline constexpr std::size_t kMaxFrameData = kFrameBufferSize - kHeaderSize;
inline constexpr std::uint8_t kFrameStart = 0x55;

// The 8-byte header in front of every request and reply; little-endian on the wire.
struct FrameHeader {
    std::uint8_t start = kFrameStart;
    std::uint8_t order = 1;
    std::uint16_t argument = 0;
    std::uint16_t dataLength = 0;
    std::uint8_t dataCrc = 0;
    std::uint8_t headerCrc = 0;
};
static_assert(sizeof(FrameHeader) == kHeaderSize);

using FrameBuffer = std::array<std::uint8_t, kFrameBufferSize>;

// Writes header and data to the front of `out` and returns the header written.
// `data` must fit kMaxFrameData and `out` must hold kHeaderSize + data.size() bytes;
// anything larger is a programming error and throws std::length_error.
FrameHeader BuildFrame(std::span<std::uint8_t> out, std::uint8_t order, std::uint16_t argument,
                       std::span<const std::uint8_t> data = {});

// The same frame as a byte vector of kHeaderSize + data.size() bytes.
std::vector<std::uint8_t> BuildFrameBytes(std::uint8_t order, std::uint16_t argument,
                                          std::span<const std::uint8_t> data = {});

// Reads the header fields from 8 bytes without judging them.
FrameHeader ParseHeader(std::span<const std::uint8_t, kHeaderSize> bytes);

enum class HeaderCheck {
    Valid,
    Invalid,      // wrong start byte or header CRC
    DataTooLong,  // CRC holds but more data is announced than a frame buffer can take
};

// A header is valid when it starts with 0x55 and the CRC over all 8 bytes is 0.
HeaderCheck CheckHeader(std::span<const std::uint8_t, kHeaderSize> bytes);

inline bool IsErrorReply(const FrameHeader& reply) {
    return reply.order == 0;
}

// Text an error reply's code puts into the status line; codes other than 1 and 2 have none.
std::optional<std::string_view> ErrorReplyText(std::uint16_t code);

// The data block is valid when it has the announced length and its CRC equals the header's.
bool DataValid(const FrameHeader& header, std::span<const std::uint8_t> data);

}  // namespace kavrel
