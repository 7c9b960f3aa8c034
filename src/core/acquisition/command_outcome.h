#pragma once

#include <string>
#include <string_view>

#include "core/acquisition/command_route.h"
#include "core/protocol/operation_result.h"

namespace kavrel {

// What the user's last command came to, kept beside the status line: during a loop the loop's
// own texts replace the status line within milliseconds, so a Send or Teach served between two
// cycles would otherwise leave no trace.
struct CommandOutcome {
    std::string text;
    bool failed = false;
};

// The name the user knows the command by ("SEND", "CLEAR TABLE"); empty for the direct commands,
// which report in the status line only.
std::string_view commandName(SensorCommand command);

// `outcome` is how the command's operation ended and `statusText` what it left in the status
// line, or for a refusal why it was refused ("SEND refused: ...", red like a failure).
CommandOutcome commandOutcome(std::string_view command, Outcome outcome,
                              std::string_view statusText);

// A command that waits for the running loop to serve it.
CommandOutcome queuedOutcome(std::string_view command);

}  // namespace kavrel
