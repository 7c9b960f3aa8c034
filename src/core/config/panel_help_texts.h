#pragma once

#include <string_view>

#include "core/config/panel_controls.h"

namespace kavrel {

// The help text a right-click on a parameter control shows in the help popup; empty for the
// controls that have none (N-point, serial mode, vector number, baud rate).
std::string_view panelHelpText(PanelControl id);

}  // namespace kavrel
