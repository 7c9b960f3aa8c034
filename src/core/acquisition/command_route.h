#pragma once

#include <cstdint>
#include <optional>

#include "core/acquisition/acquisition_cycle.h"

namespace kavrel {

// The user's commands that need the sensor, grouped by how they meet a loop.
enum class SensorCommand {
    // Queued whenever a loop is not idle, also after a loop's time-out until the next loop starts.
    Send,
    Get,
    ResetSpectra,
    Teach,
    ClearRow,
    ClearTable,
    // Never queued: connect, disconnect, the baud-rate change, the hardware-information file, a
    // stored spectrum, the Compare dialog's reads, Run and Video. What each does while a loop
    // runs is its own affair; here they only meet a waiting exchange.
    Direct,
};

// How a command goes.
enum class CommandRoute {
    RunNow,        // the link is free: the exchange runs at once
    QueueForLoop,  // a loop owns the link: the command's request waits for the loop to serve it
    RefuseBusy,    // an exchange outside a loop waits for its reply: refused with the busy text
};

// A loop takes the commands it serves before a waiting exchange can refuse them; no exchange
// starts inside a waiting one.
CommandRoute routeCommand(SensorCommand command, std::int32_t loopState, bool exchangeWaits);

// The request a queued command raises; none for the direct commands.
std::optional<Request> queuedRequest(SensorCommand command);

}  // namespace kavrel
