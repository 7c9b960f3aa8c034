/*
 * Checks that a baud rate's index, number and text lead to one another, and that indices and rates
 * outside the table are turned away. The ring on the connection page is held against the same
 * table, so its order cannot drift from the index used for a lookup.
 */
#include "core/protocol/baud_rates.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/panel_controls.h"

namespace kavrel {
namespace {

TEST(BaudRates, IndexRateAndTextBelongTogether) {
    // The rates are written out here rather than taken from the table, so a changed or reordered
    // entry fails.
    const std::int32_t rates[] = {9600, 19200, 38400, 57600, 115200};
    ASSERT_EQ(kBaudIndexCount, 5);
    for (int i = 0; i < kBaudIndexCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(kBaudRates[at], rates[at]);
        EXPECT_EQ(baudRateOf(i, 0), rates[at]);
        EXPECT_EQ(baudIndexOf(static_cast<std::uint64_t>(rates[at])), i);
        EXPECT_EQ(baudRateText(at), std::to_string(rates[at]));
    }
}

TEST(BaudRates, OtherIndicesAndRatesAreNoneOfThem) {
    // The second argument is what comes back for an index outside 0..4, so -1 gives 19200 and 5
    // gives 115200.
    EXPECT_EQ(baudRateOf(-1, 19200), 19200);
    EXPECT_EQ(baudRateOf(kBaudIndexCount, 115200), 115200);
    // 2^32 + 9600 must not pass for 9600.
    for (const std::uint64_t rate : {0ULL, 1200ULL, 9601ULL, 230400ULL, 4294976896ULL})
        EXPECT_FALSE(baudIndexOf(rate).has_value()) << rate;
}

// The connection page offers exactly the table, each rate at its index.
TEST(BaudRates, TheRingOffersTheTable) {
    const ControlSpec& ring = controlSpec(PanelControl::DROPBaudRate);
    ASSERT_EQ(ring.items.size(), kBaudRates.size());
    for (std::size_t i = 0; i < ring.items.size(); ++i) {
        EXPECT_EQ(ring.items[i].label, std::to_string(kBaudRates[i]));
        EXPECT_EQ(ring.items[i].value, i);
    }
}

}  // namespace
}  // namespace kavrel
