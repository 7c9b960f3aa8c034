/*
 * Checks that enterAddress keeps a newest-first list of at most ten entries without repeats, and
 * that portFromText reads a number from loose text.
 */
#include "core/files/address_list.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

TEST(AddressList, EnteredAddressGoesFirstAndMovesUpInsteadOfRepeating) {
    std::vector<std::string> list{"10.0.0.1", "10.0.0.2", "Sensor.local"};
    enterAddress(list, "10.0.0.2");
    EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.2", "10.0.0.1", "Sensor.local"}));
    // Matching ignores case, and the newly entered spelling replaces the stored one.
    enterAddress(list, "sensor.LOCAL");
    EXPECT_EQ(list, (std::vector<std::string>{"sensor.LOCAL", "10.0.0.2", "10.0.0.1"}));
}

TEST(AddressList, EleventhAddressDropsTheOldest) {
    std::vector<std::string> list;
    for (int i = 1; i <= 10; ++i) enterAddress(list, "10.0.0." + std::to_string(i));
    ASSERT_EQ(list.size(), 10u);
    enterAddress(list, "10.0.0.11");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "10.0.0.11");
    EXPECT_EQ(list.back(), "10.0.0.2");
}

TEST(AddressList, PortNumberTextGivesItsLeadingDigits) {
    // Leading spaces are skipped and text without leading digits gives 0. Results can exceed
    // 65535: 70000 comes back unchanged, while the eleven-digit input gives 999999.
    const std::pair<const char*, int> cases[] = {
        {"5000", 5000},   {"5000x", 5000}, {"", 0},          {"abc", 0},
        {"  6001", 6001}, {"x5000", 0},    {"70000", 70000}, {"99999999999", 999999}};
    for (const auto& [text, port] : cases) EXPECT_EQ(portFromText(text), port) << text;
}

}  // namespace
}  // namespace kavrel
