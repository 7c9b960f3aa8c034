#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/acquisition/command_outcome.h"
#include "core/acquisition/command_route.h"
#include "core/protocol/operation_result.h"
#include "core/state/app_state.h"

namespace kavrel {

class EditUndo;
class Link;
class LinkView;
class StatusLine;

// The one door between a user's command and the link. Every command that needs the sensor asks
// it first: by routeCommand it runs now, waits for the running loop (its request raised, a reset
// with its argument) or is refused with the busy text. The loops serve the waiting requests
// through it between two cycles.
class SensorCommands {
  public:
    SensorCommands(AppState& state, Link& link, LinkView& linkView, StatusLine& status);
    SensorCommands(const SensorCommands&) = delete;
    SensorCommands& operator=(const SensorCommands&) = delete;

    // How `command` goes now. A refusal says on the last-command line that the command was
    // refused and why; the status line and statusText keep what the waiting exchange put there.
    CommandRoute route(SensorCommand command);
    // The guard of the direct commands: true while an exchange waits, when the last-command line
    // says that `command` (the name the user knows it by) was refused.
    bool refuseWhileExchangeWaits(std::string_view command);

    // Raises the request of a command routed to the loop. A reset may carry its argument (a row,
    // or 22 / 44 for all spectra of a set); without one the loop resets the row that is current
    // when it serves the request. The latest reset decides.
    void queue(SensorCommand command, std::optional<std::int32_t> resetArgument = std::nullopt);

    // Raises the Get request so that the loop shows the sets just read from a parameter file,
    // whatever transfer target is chosen when it serves the request.
    void queueFileGet();
    // Drops a Get that still waits for a loop (the sets were read from a file meanwhile).
    void dropQueuedGet();

    // Runs a command routed to run now, with the busy cursor, shows what it brought back and
    // returns its result. A request of the same kind left waiting is dropped: the command has
    // been done.
    OperationResult runNow(SensorCommand command,
                           const std::function<OperationResult(Link&)>& operation);

    // Routes `command` and carries it out: queued for the loop, refused, or `operation` run now,
    // when its result comes back.
    std::optional<OperationResult> submit(SensorCommand command,
                                          const std::function<OperationResult(Link&)>& operation);

    // Carries out `action` as soon as no exchange waits: at once when the link is free, else
    // when the waiting exchange (and any that the ending loop still makes) is over. A later call
    // replaces an action still waiting.
    void whenLinkFree(std::function<void()> action);

    // Between two cycles of a loop: every raised request in the service order, each with the
    // transfer target, set and row as they are at that moment. `taught` follows a teach the
    // sensor acknowledged.
    void serveQueued(const std::function<void()>& taught);

    Link& link() { return link_; }

    // Told before and after every Get that may replace what the panel shows, so that unsent
    // edits it replaces can be put back.
    void watchReplaces(EditUndo& undo) { undo_ = &undo; }

    // Told what each queued-kind command came to: when it ran, when it was queued for the loop
    // and when the loop served it.
    void setOutcomeListener(std::function<void(const CommandOutcome&)> listener);

  private:
    CommandRoute routeNamed(SensorCommand command, std::string_view name);
    // Shows what a served or immediate command brought back and tells the listener.
    void finish(SensorCommand command, const OperationResult& result);
    void reportQueued(SensorCommand command);

    AppState& state_;
    Link& link_;
    LinkView& linkView_;
    StatusLine& status_;
    std::optional<std::int32_t> resetArgument_;
    SensorCommand resetCommand_ = SensorCommand::ResetSpectra;  // which command raised the reset
    std::function<void(const CommandOutcome&)> outcomeListener_;
    bool getFromFile_ = false;  // the waiting Get shows a file's sets
    EditUndo* undo_ = nullptr;
    std::function<void()> waitingAction_;
    QObject waitingContext_;  // ends the connection of a waiting action with the door
};

}  // namespace kavrel
