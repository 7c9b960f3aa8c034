#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/fault_plan.h"

namespace kavrel::sim {

struct ControlCommand {
    enum class Kind { SetFault, FaultsOff, Input, Baud, Surface, Status, Help, Quit, Nothing };
    Kind kind = Kind::Nothing;
    FaultRule fault;
    int value = 0;  // input level, baud index, or surface from 1 (0 = the line moves on)
};

struct ControlParse {
    std::optional<ControlCommand> command;
    std::string error;
};

// One line of the control channel; an empty line is Nothing.
ControlParse parseControlCommand(std::string_view line);

}  // namespace kavrel::sim
