/*
 * Builds and checks the frames exchanged with the sensor: an 8-byte header, then optional data.
 * BuildFrame fills the bytes and reads them back through ParseHeader, so the header it returns is
 * what the buffer holds. On reception, CheckHeader judges the header first, and DataValid then
 * tests the data block against the length and CRC it announced.
 */
#include "core/protocol/frame.h"

#include <algorithm>
#include <stdexcept>

#include "core/protocol/crc8.h"

namespace kavrel {

FrameHeader BuildFrame(std::span<std::uint8_t> out, std::uint8_t order, std::uint16_t argument,
                       std::span<const std::uint8_t> data) {
    // The limit of 2040 data bytes also guarantees that the 16-bit length below loses nothing.
    // Nothing has been written to out when this throws.
    if (data.size() > kMaxFrameData || out.size() < kHeaderSize + data.size())
        throw std::length_error("frame data does not fit the frame buffer");
    const auto length = static_cast<std::uint16_t>(data.size());
    out[0] = kFrameStart;
    out[1] = order;
    out[2] = static_cast<std::uint8_t>(argument & 0xFF);
    out[3] = static_cast<std::uint8_t>(argument >> 8);
    out[4] = static_cast<std::uint8_t>(length & 0xFF);
    out[5] = static_cast<std::uint8_t>(length >> 8);
    // A frame without data carries the start value, which equals the CRC of an empty block, so
    // DataValid accepts it.
    out[6] = kCrcStart;
    if (length != 0) {
        std::copy(data.begin(), data.end(), out.begin() + kHeaderSize);
        out[6] = Crc8(out.subspan(kHeaderSize, length));
    }
    // This comes last because the header CRC covers the first seven bytes, the data CRC among
    // them.
    out[7] = Crc8(out.first(7));
    return ParseHeader(out.first<kHeaderSize>());
}

std::vector<std::uint8_t> BuildFrameBytes(std::uint8_t order, std::uint16_t argument,
                                          std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes(kHeaderSize + data.size());
    BuildFrame(bytes, order, argument, data);
    return bytes;
}

FrameHeader ParseHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
    FrameHeader h;
    h.start = bytes[0];
    h.order = bytes[1];
    h.argument = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
    h.dataLength = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    h.dataCrc = bytes[6];
    h.headerCrc = bytes[7];
    return h;
}

HeaderCheck CheckHeader(std::span<const std::uint8_t, kHeaderSize> bytes) {
    if (bytes[0] != kFrameStart || Crc8(bytes) != 0) return HeaderCheck::Invalid;
    // The length is looked at only once the CRC holds, so a corrupted length is reported as
    // Invalid and not as DataTooLong.
    if (ParseHeader(bytes).dataLength > kMaxFrameData) return HeaderCheck::DataTooLong;
    return HeaderCheck::Valid;
}

std::optional<std::string_view> ErrorReplyText(std::uint16_t code) {
    switch (code) {
        case 1:
            return "INVALIDE ORDER NUMBER!";
        case 2:
            return "COMM ERROR! YOU MAY REDUCE BAUDRATE!";
        default:
            return std::nullopt;
    }
}

bool DataValid(const FrameHeader& header, std::span<const std::uint8_t> data) {
    return data.size() == header.dataLength && Crc8(data) == header.dataCrc;
}

}  // namespace kavrel
