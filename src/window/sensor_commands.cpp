/*
 * Decides whether a sensor command runs at once, waits as a request flag for the loop, or is
 * refused while the link is busy. submit takes the route and then queues the command or runs it
 * through runNow; serveQueued later carries out the flagged requests. The flags live in the
 * application state, while details a flag cannot hold, such as a file as the source of a Get or
 * the argument of a Reset, are kept here and have to change together with them. Apart from a Get
 * from a file, both ways end in finish.
 */
#include "window/sensor_commands.h"

#include <utility>

#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/busy_scope.h"
#include "window/panel/edit_undo.h"
#include "window/status_line.h"

namespace kavrel {

SensorCommands::SensorCommands(AppState& state, Link& link, LinkView& linkView, StatusLine& status)
    : state_(state), link_(link), linkView_(linkView), status_(status) {}

CommandRoute SensorCommands::route(SensorCommand command) {
    return routeNamed(command, commandName(command));
}

bool SensorCommands::refuseWhileExchangeWaits(std::string_view command) {
    return routeNamed(SensorCommand::Direct, command) == CommandRoute::RefuseBusy;
}

CommandRoute SensorCommands::routeNamed(SensorCommand command, std::string_view name) {
    const CommandRoute route = routeCommand(command, state_.loopState, link_.exchangeInProgress());
    if (route == CommandRoute::RefuseBusy)
        status_.showNote(commandOutcome(name, Outcome::RefusedBusy, kLinkBusyText).text, true);
    return route;
}

void SensorCommands::queue(SensorCommand command, std::optional<std::int32_t> resetArgument) {
    // A command without a request of its own cannot wait and is dropped here without a report.
    const std::optional<Request> request = queuedRequest(command);
    if (!request) return;
    requestFlag(state_, *request) = 1;
    // One flag serves both kinds of Get, so a later Get from the sensor replaces a waiting one
    // from a file.
    if (*request == Request::Get) getFromFile_ = false;
    if (*request == Request::Reset) {
        resetArgument_ = resetArgument;
        resetCommand_ = command;
    }
    reportQueued(command);
}

void SensorCommands::queueFileGet() {
    state_.getRequest = 1;
    getFromFile_ = true;
}

void SensorCommands::dropQueuedGet() {
    state_.getRequest = 0;
    getFromFile_ = false;
}

OperationResult SensorCommands::runNow(SensorCommand command,
                                       const std::function<OperationResult(Link&)>& operation) {
    const bool replaces = command == SensorCommand::Get && undo_ != nullptr;
    if (replaces) undo_->beforeReplace(commandName(command));
    OperationResult result;
    {
        const BusyScope busy(linkView_);
        result = operation(link_);
    }
    // The run just done also settles a waiting request of the same kind; with its flag left set,
    // the loop would carry it out a second time.
    if (const std::optional<Request> request = queuedRequest(command)) {
        requestFlag(state_, *request) = 0;
        if (*request == Request::Get) getFromFile_ = false;
        if (*request == Request::Reset) resetArgument_.reset();
    }
    finish(command, result);
    if (replaces) undo_->afterReplace();
    return result;
}

std::optional<OperationResult> SensorCommands::submit(
    SensorCommand command, const std::function<OperationResult(Link&)>& operation) {
    const CommandRoute how = route(command);
    if (how == CommandRoute::QueueForLoop) queue(command);
    if (how != CommandRoute::RunNow) return std::nullopt;
    return runNow(command, operation);
}

void SensorCommands::whenLinkFree(std::function<void()> action) {
    // Read before the new action is stored: a filled slot means a connection is already waiting.
    // Only the latest action is kept, the earlier one being replaced.
    const bool armed = static_cast<bool>(waitingAction_);
    waitingAction_ = std::move(action);
    if (!link_.exchangeInProgress()) {
        // The slot is emptied before the call, so the action may itself call whenLinkFree.
        std::exchange(waitingAction_, {})();
        return;
    }
    if (armed) return;
    // Queued: the action runs after the exchange's caller has seen its result, when the ending
    // loop has had its chance to return; if another exchange waits by then, it waits for that.
    QObject::connect(
        &link_, &Link::exchangeEnded, &waitingContext_,
        [this] {
            // Empty when a call made between the signal and this slot found the link free and ran
            // its own action.
            if (!waitingAction_) return;
            // Taking the action out makes the call below see an empty slot and connect again if
            // the link is busy; the single-shot connection is already used up.
            auto next = std::exchange(waitingAction_, {});
            whenLinkFree(std::move(next));
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void SensorCommands::serveQueued(const std::function<void()>& taught) {
    AppState& s = state_;
    serveRequests(s, [&](Request request) {
        switch (request) {
            case Request::Send:
                finish(SensorCommand::Send, SendParameters(link_, s.transferTarget, s.currentSet));
                break;
            case Request::Get:
                if (std::exchange(getFromFile_, false)) {
                    // The file's sets were read, and the panel taken, when the file was chosen.
                    linkView_.showOperationView(
                        GetParameters(link_, TransferTarget::File, s.currentSet).view);
                    if (undo_) undo_->afterReplace();
                    break;
                }
                if (undo_) undo_->beforeReplace(commandName(SensorCommand::Get));
                finish(SensorCommand::Get, GetParameters(link_, s.transferTarget, s.currentSet));
                if (undo_) undo_->afterReplace();
                break;
            case Request::Teach: {
                const OperationResult result = TeachSpectrum(link_, s.currentRow, s.currentSet);
                finish(SensorCommand::Teach, result);
                if (result.done()) taught();
                break;
            }
            case Request::Reset: {
                // A Reset queued without an argument uses the row current now, not the one at
                // queuing: queued at row 3 and served at row 5, it passes 5.
                const std::int32_t argument = resetArgument_.value_or(s.currentRow);
                resetArgument_.reset();
                finish(resetCommand_, ResetSpectra(link_, argument, s.currentSet));
                break;
            }
        }
    });
}

void SensorCommands::setOutcomeListener(std::function<void(const CommandOutcome&)> listener) {
    outcomeListener_ = std::move(listener);
}

void SensorCommands::finish(SensorCommand command, const OperationResult& result) {
    linkView_.showOperationView(result.view);
    // A command with an empty name still shows its view but reaches no listener.
    const std::string_view name = commandName(command);
    if (outcomeListener_ && !name.empty())
        outcomeListener_(commandOutcome(name, result.outcome, result.text));
}

void SensorCommands::reportQueued(SensorCommand command) {
    const std::string_view name = commandName(command);
    if (outcomeListener_ && !name.empty()) outcomeListener_(queuedOutcome(name));
}

}  // namespace kavrel
