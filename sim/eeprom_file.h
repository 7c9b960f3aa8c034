#pragma once

#include <optional>
#include <string>

#include "core/config/parameter_set.h"

namespace kavrel::sim {

struct EepromLoad {
    std::optional<SensorConfiguration> eeprom;  // nothing when the file does not exist yet
    std::string error;                          // set when the file exists but is unusable
};

EepromLoad loadEepromFile(const std::string& path);

// Replaces the file as a whole (written beside it, then renamed), so a crash never leaves half
// an EEPROM. Returns an error text, empty on success.
std::string saveEepromFile(const std::string& path, const SensorConfiguration& eeprom);

}  // namespace kavrel::sim
