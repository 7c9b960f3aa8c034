/*
 * Checks how a broken measuring loop is won back: how long to pause before each try, which loop
 * ends lead to a retry, and what the user is told.
 */
#include "core/acquisition/reconnect_plan.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

// The pause is 500 ms times 2 to the power of attempt - 1, capped: try 4 waits 4000 ms, and try 5
// would be 8000 but waits 5000.
TEST(ReconnectPlan, PausesStartAtHalfASecondAndDoubleUpToFiveSeconds) {
    const struct {
        int attempt;
        int delayMs;
    } cases[] = {{1, 500}, {2, 1000}, {3, 2000}, {4, 4000}, {5, 5000}, {6, 5000}, {40, 5000}};
    for (const auto& c : cases) EXPECT_EQ(reconnectDelayMs(c.attempt), c.delayMs) << c.attempt;
    // Unchecked doubling would overflow long before this attempt number, so the cap must hold for
    // large counts too.
    EXPECT_EQ(reconnectDelayMs(1000000), kReconnectMaxDelayMs);
}

TEST(ReconnectPlan, OnlyAStoppedLoopIsNotWonBack) {
    EXPECT_FALSE(reconnectsAfter(LoopEnd::Stopped));
    for (const LoopEnd end : {LoopEnd::Timeout, LoopEnd::ServerClosed, LoopEnd::DeviceLost})
        EXPECT_TRUE(reconnectsAfter(end));
}

TEST(ReconnectPlan, TextsNameTheTryAndTheSensor) {
    EXPECT_EQ(reconnectingText(3), "Reconnecting ... (try 3)");
    EXPECT_EQ(cycleRetryText(2, "TCP-Server-error!"),
              "Cycle retry 2 of 3 after: TCP-Server-error!");
    // Without a link there is no sensor to name, so the serial number passed here does not appear
    // in the text.
    EXPECT_EQ(reconnectOutcomeText(2, ReconnectOutcome::NoLink, 0), "Reconnect try 2: no link");
    EXPECT_EQ(reconnectOutcomeText(1, ReconnectOutcome::SameSensor, 1234),
              "Reconnect try 1: sensor 1234 is back, the loop goes on");
    EXPECT_EQ(reconnectOutcomeText(4, ReconnectOutcome::OtherSensor, 77),
              "Reconnect try 4: another sensor (serial number 77) answers; no loop resumed");
}

}  // namespace
}  // namespace kavrel
