/*
 * Checks Crc8 against fixed results, over a whole byte vector and over an offset and count within
 * a larger buffer.
 */
#include "core/protocol/crc8.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace kavrel {
namespace {

std::uint8_t crcOfText(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return Crc8(bytes);
}

TEST(Crc8, KnownVectors) {
    EXPECT_EQ(crcOfText("123456789"), 0x6D);
    EXPECT_EQ(crcOfText("abc"), 0xDE);
    EXPECT_EQ(crcOfText(""), 0xAA);
}

TEST(Crc8, OffsetAndCountFormCoversOnlyTheNamedBytes) {
    const std::uint8_t buffer[] = {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', '9', 0xFF};
    EXPECT_EQ(Crc8(buffer, 1, 9), 0x6D);
    // A count of zero gives 0xAA, just as the empty text does.
    EXPECT_EQ(Crc8(buffer, 3, 0), 0xAA);
}

}  // namespace
}  // namespace kavrel
