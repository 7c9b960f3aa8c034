/*
 * Decides whether a command runs now, waits for the loop or is refused, and names the request that
 * a waiting command becomes.
 */
#include "core/acquisition/command_route.h"

namespace kavrel {

namespace {

// Direct commands are never queued, whatever the loop's state.
bool loopTakes(SensorCommand command, std::int32_t loopState) {
    switch (command) {
        case SensorCommand::Send:
        case SensorCommand::Get:
        case SensorCommand::ResetSpectra:
        case SensorCommand::Teach:
        case SensorCommand::ClearRow:
        case SensorCommand::ClearTable:
            return loopState != kLoopIdle;
        case SensorCommand::Direct:
            break;
    }
    return false;
}

}  // namespace

CommandRoute routeCommand(SensorCommand command, std::int32_t loopState, bool exchangeWaits) {
    // Asked first, so a command the loop can take is queued even while an exchange waits; only the
    // others can be refused.
    if (loopTakes(command, loopState)) return CommandRoute::QueueForLoop;
    return exchangeWaits ? CommandRoute::RefuseBusy : CommandRoute::RunNow;
}

std::optional<Request> queuedRequest(SensorCommand command) {
    switch (command) {
        case SensorCommand::Send:
            return Request::Send;
        case SensorCommand::Get:
            return Request::Get;
        case SensorCommand::Teach:
            return Request::Teach;
        case SensorCommand::ResetSpectra:
        case SensorCommand::ClearRow:
        case SensorCommand::ClearTable:
            // Three commands share this request, so the request alone does not tell which one was
            // given.
            return Request::Reset;
        case SensorCommand::Direct:
            break;
    }
    // Direct has no request, which agrees with loopTakes never queuing it.
    return std::nullopt;
}

}  // namespace kavrel
