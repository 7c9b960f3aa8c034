#pragma once

#include <string_view>

namespace kavrel::testing {

// A configuration file that starts the window without a sensor: RS-232 on COM 200, which names
// /dev/ttyS199, a device no machine has, so start-up's open fails at once and no link opens. It
// ends inside its [CONNECTION] section, so a test may append more keys of that section.
inline constexpr std::string_view kNoSensorConfig =
    "[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 200\r\n";

// The name of the configuration file beside the program, which start-up reads.
inline constexpr std::string_view kConfigFileName = "KAVREL-Zezir.ini";

}  // namespace kavrel::testing
