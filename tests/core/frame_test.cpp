/*
 * Checks how frames are built and how received headers and data are judged. A frame starts with
 * eight bytes: 0x55, the order, the argument and the data length with their low bytes first, a CRC
 * of the data and a CRC of the seven bytes before it. The data block follows. The tests compare
 * built frames with fixed bytes, then damage or forge headers and expect the matching verdict. On
 * the receiving side CheckHeader comes first, ParseHeader then yields the fields, and DataValid
 * needs those fields to judge the data.
 */
#include "core/protocol/frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/protocol/crc8.h"
#include "core/protocol/orders.h"

namespace kavrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The span points into the vector, which must hold at least kHeaderSize bytes and outlive the
// span. Data after the header is left out, so whole frames can be passed.
std::span<const std::uint8_t, kHeaderSize> headerOf(const Bytes& b) {
    return std::span<const std::uint8_t, kHeaderSize>(b.data(), kHeaderSize);
}

struct RequestCase {
    std::uint8_t order;
    std::uint16_t argument;
    Bytes expected;
};

// Without data the length is 0 and the data CRC byte is 0xAA. The teach request shows how an
// argument is laid out: 3 + 21 = 24 goes out as 0x18, 0x00.
TEST(BuildFrame, RequestsWithoutDataMatchTheWireBytes) {
    const RequestCase cases[] = {
        {ORDER_ECHO, 0, {0x55, 0x05, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x3C}},
        {ORDER_FIRMWARE_INFO, 0, {0x55, 0x07, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x52}},
        {ORDER_VIDEO_DATA, ARG_SENSOR_SPECTRUM, {0x55, 0x09, 0x01, 0x00, 0x00, 0x00, 0xAA, 0x8C}},
        {ORDER_TEACH, 3 + 21, {0x55, 0x06, 0x18, 0x00, 0x00, 0x00, 0xAA, 0x27}},
        {ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET1, {0x55, 0x0B, 0x2C, 0x00, 0x00, 0x00, 0xAA, 0xF6}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildFrameBytes(c.order, c.argument), c.expected) << "order " << int(c.order);
    }
}

// The 48 bytes appear as length 0x30, 0x00. Their CRC is 0x53 although they are all zero, so the
// number of zeros counts too.
TEST(BuildFrame, DataBlockFollowsHeaderAndIsCovered) {
    const Bytes zeros(48, 0);
    FrameBuffer tx{};
    const FrameHeader h = BuildFrame(tx, ORDER_SEND_RAM, ARG_PARAMS_SET0, zeros);
    const Bytes header(tx.begin(), tx.begin() + 8);
    EXPECT_EQ(header, (Bytes{0x55, 0x01, 0x00, 0x00, 0x30, 0x00, 0x53, 0xD6}));
    EXPECT_EQ(h.dataLength, 48);
    EXPECT_EQ(h.dataCrc, 0x53);
    EXPECT_EQ(h.headerCrc, 0xD6);
    // The CRC taken over the header together with its own check byte comes to 0.
    EXPECT_EQ(Crc8(std::span<const std::uint8_t>(tx.data(), 8)), 0);
}

// The largest data block and its header fill the frame buffer exactly; one byte more throws.
TEST(BuildFrame, RefusesDataBeyondTheFrameBuffer) {
    const Bytes tooLong(kMaxFrameData + 1, 0);
    EXPECT_THROW(BuildFrameBytes(ORDER_SEND_RAM, 0, tooLong), std::length_error);
    const Bytes fits(kMaxFrameData, 0x11);
    EXPECT_EQ(BuildFrameBytes(ORDER_SEND_RAM, 0, fits).size(), kFrameBufferSize);
}

// The argument bytes 0xD2, 0x04 read as 0x04D2, which is 1234. Each of the 64 single bit changes
// must give Invalid, also those in the length bytes that announce a huge block, so a wrong CRC has
// to win over DataTooLong.
TEST(CheckHeader, EchoReplyIsValidAndEverySingleByteChangeBreaksIt) {
    const Bytes reply = {0x55, 0x05, 0xD2, 0x04, 0x00, 0x00, 0xAA, 0xEF};
    ASSERT_EQ(CheckHeader(headerOf(reply)), HeaderCheck::Valid);
    EXPECT_EQ(ParseHeader(headerOf(reply)).argument, 1234);
    for (std::size_t i = 0; i < reply.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            Bytes broken = reply;
            broken[i] ^= static_cast<std::uint8_t>(1u << bit);
            EXPECT_EQ(CheckHeader(headerOf(broken)), HeaderCheck::Invalid)
                << "byte " << i << " bit " << bit;
        }
    }
}

// An error reply is a valid frame with order 0, and its argument selects the text. Arguments
// without a text, such as 0 and 3, give no value instead of an empty string.
TEST(CheckHeader, ErrorRepliesCarryTheirTexts) {
    const Bytes code1 = {0x55, 0x00, 0x01, 0x00, 0x00, 0x00, 0xAA, 0x1A};
    const Bytes code2 = {0x55, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0x54};
    for (const auto* reply : {&code1, &code2}) {
        ASSERT_EQ(CheckHeader(headerOf(*reply)), HeaderCheck::Valid);
        EXPECT_TRUE(IsErrorReply(ParseHeader(headerOf(*reply))));
    }
    EXPECT_EQ(ErrorReplyText(ParseHeader(headerOf(code1)).argument), "INVALIDE ORDER NUMBER!");
    EXPECT_EQ(ErrorReplyText(ParseHeader(headerOf(code2)).argument),
              "COMM ERROR! YOU MAY REDUCE BAUDRATE!");
    EXPECT_FALSE(ErrorReplyText(3).has_value());
    EXPECT_FALSE(ErrorReplyText(0).has_value());
}

TEST(CheckHeader, AnnouncingMoreThanTheBufferHoldsIsRejected) {
    EXPECT_EQ(CheckHeader(headerOf(BuildFrameBytes(ORDER_VIDEO_DATA, 0, Bytes(kMaxFrameData, 1)))),
              HeaderCheck::Valid);
    Bytes header = BuildFrameBytes(ORDER_VIDEO_DATA, 0);
    header[4] = 0xF9;  // 2041 bytes announced
    header[5] = 0x07;
    // The CRC is made to match the changed length 0x07F9. Otherwise the header would be Invalid
    // and the length check would not be reached.
    header[7] = Crc8(std::span<const std::uint8_t>(header.data(), 7));
    EXPECT_EQ(CheckHeader(headerOf(header)), HeaderCheck::DataTooLong);
}

TEST(DataValid, ChecksCrcAndLength) {
    const Bytes payload = {1, 2, 3, 4, 5};
    const Bytes frame = BuildFrameBytes(ORDER_RUN_RESULT, 0, payload);
    const FrameHeader h = ParseHeader(headerOf(frame));
    const std::span<const std::uint8_t> data(frame.data() + 8, payload.size());
    EXPECT_TRUE(DataValid(h, data));
    Bytes corrupted(data.begin(), data.end());
    corrupted[2] ^= 0x40;
    EXPECT_FALSE(DataValid(h, corrupted));
    // Four bytes against the five announced: a block of the wrong length must be refused.
    EXPECT_FALSE(DataValid(h, data.first(4)));
}

TEST(OrderName, NamesEveryOrderTheProgramSends) {
    for (std::uint8_t code :
         {ORDER_SEND_RAM, ORDER_GET_RAM, ORDER_SEND_EEPROM, ORDER_GET_EEPROM, ORDER_ECHO,
          ORDER_TEACH, ORDER_FIRMWARE_INFO, ORDER_RUN_RESULT, ORDER_VIDEO_DATA, ORDER_HW_INFO,
          ORDER_RESET_SPECTRA, ORDER_GET_RAM_SPECTRUM, ORDER_SET_BAUDRATE, ORDER_HW_INFO_FILE}) {
        EXPECT_TRUE(OrderName(code).starts_with("ORDER_")) << int(code);
    }
    // A code without a name gives an empty text and no error.
    EXPECT_TRUE(OrderName(0x42).empty());
}

}  // namespace
}  // namespace kavrel
