/*
 * Checks where a sensor command goes when a measuring loop or another exchange may hold the link,
 * which request a queued command raises, and how the result is worded. The loop state is looked at
 * first for commands that can be queued; a waiting exchange refuses them only when the loop is
 * idle. A direct command skips the queue and depends on the waiting exchange alone.
 */
#include "core/acquisition/command_route.h"

#include <gtest/gtest.h>

#include "core/acquisition/command_outcome.h"

namespace kavrel {
namespace {

TEST(CommandRoute, ALoopTakesItsCommandsBeforeAWaitingExchangeRefusesThem) {
    using enum SensorCommand;
    using enum CommandRoute;
    struct Case {
        SensorCommand command;
        std::int32_t loopState;
        bool exchangeWaits;
        CommandRoute route;
    };
    // The order of the two checks shows in Send with an exchange waiting: a running loop queues
    // it, an idle loop refuses it.
    const Case cases[] = {
        // Every queued command waits for any loop that is not idle, also one ended by a
        // time-out: its request is served when the next loop starts.
        {Send, kLoopIdle, false, RunNow},
        {Send, kLoopIdle, true, RefuseBusy},
        {Send, kLoopRunning, true, QueueForLoop},
        {Send, kLoopTimedOut, false, QueueForLoop},
        {Get, kLoopTimedOut, true, QueueForLoop},
        {ResetSpectra, kLoopRunning, false, QueueForLoop},
        {ResetSpectra, kLoopIdle, true, RefuseBusy},
        {Teach, kLoopRunning, true, QueueForLoop},
        {Teach, kLoopTimedOut, false, QueueForLoop},
        {Teach, kLoopTimedOut, true, QueueForLoop},
        {Teach, kLoopIdle, false, RunNow},
        {ClearRow, kLoopRunning, false, QueueForLoop},
        {ClearRow, kLoopIdle, true, RefuseBusy},
        {ClearTable, kLoopRunning, false, QueueForLoop},
        {ClearTable, kLoopTimedOut, false, QueueForLoop},
        // The rest never wait for a loop.
        {Direct, kLoopRunning, false, RunNow},
        {Direct, kLoopRunning, true, RefuseBusy},
        {Direct, kLoopIdle, false, RunNow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(routeCommand(c.command, c.loopState, c.exchangeWaits), c.route)
            << static_cast<int>(c.command) << " loop " << c.loopState << " waits "
            << c.exchangeWaits;
}

TEST(CommandRoute, EachQueuedCommandRaisesItsRequest) {
    EXPECT_EQ(queuedRequest(SensorCommand::Send), Request::Send);
    EXPECT_EQ(queuedRequest(SensorCommand::Get), Request::Get);
    EXPECT_EQ(queuedRequest(SensorCommand::Teach), Request::Teach);
    // Three commands share one request, so the request by itself does not tell which of them was
    // meant.
    for (SensorCommand reset :
         {SensorCommand::ResetSpectra, SensorCommand::ClearRow, SensorCommand::ClearTable})
        EXPECT_EQ(queuedRequest(reset), Request::Reset);
    // A direct command is never queued, so it has no request to raise.
    EXPECT_EQ(queuedRequest(SensorCommand::Direct), std::nullopt);
}

// The last-command line tells a refusal from a failure, both red, and a success in black.
TEST(CommandOutcome, NamesTheCommandAndHowItEnded) {
    struct Case {
        Outcome outcome;
        const char* said;
        const char* text;
        bool failed;
    };
    // The outcome picks the joining words and the colour flag, while the text in the middle column
    // is passed on unchanged. A failed verification is worded like any other failure, and only a
    // busy link reads "refused".
    const Case cases[] = {
        {Outcome::Done, "Transmission successful!", "SEND: Transmission successful!", false},
        {Outcome::NothingToDo, "nothing", "SEND: nothing", false},
        {Outcome::Failed, "TIMEOUT!", "SEND failed: TIMEOUT!", true},
        {Outcome::VerifyFailed, "VERIFY FAILED: x", "SEND failed: VERIFY FAILED: x", true},
        {Outcome::RefusedBusy, "LINK BUSY! Please wait for the running transfer.",
         "SEND refused: LINK BUSY! Please wait for the running transfer.", true},
    };
    for (const Case& c : cases) {
        const CommandOutcome shown = commandOutcome("SEND", c.outcome, c.said);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.failed, c.failed) << c.text;
    }
}

}  // namespace
}  // namespace kavrel
