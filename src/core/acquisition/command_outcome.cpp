/*
 * Builds the short text that tells how a command ended, from its name, its outcome and the status
 * text. The failed flag goes along for the display.
 */
#include "core/acquisition/command_outcome.h"

namespace kavrel {

std::string_view commandName(SensorCommand command) {
    switch (command) {
        case SensorCommand::Send:
            return "SEND";
        case SensorCommand::Get:
            return "GET";
        case SensorCommand::ResetSpectra:
            return "RESET";
        case SensorCommand::Teach:
            return "TEACH";
        case SensorCommand::ClearRow:
            return "CLEAR ROW";
        case SensorCommand::ClearTable:
            return "CLEAR TABLE";
        case SensorCommand::Direct:
            // Direct commands leave the switch and get the empty name.
            break;
    }
    return {};
}

CommandOutcome commandOutcome(std::string_view command, Outcome outcome,
                              std::string_view statusText) {
    // NothingToDo counts as success. A refusal sets the flag too and differs only in its wording.
    const bool failed = outcome != Outcome::Done && outcome != Outcome::NothingToDo;
    std::string text(command);
    if (outcome == Outcome::RefusedBusy)
        text += " refused: ";
    else
        text += failed ? " failed: " : ": ";
    text += statusText;
    return {std::move(text), failed};
}

CommandOutcome queuedOutcome(std::string_view command) {
    // Waiting is not a failure, so the flag stays false.
    return {std::string(command) + ": waiting for the running loop", false};
}

}  // namespace kavrel
