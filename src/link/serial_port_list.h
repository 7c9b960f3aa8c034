#pragma once

#include <string>
#include <vector>

#include "core/files/serial_ports.h"

namespace kavrel {

// The serial devices the system lists (a pseudo-terminal is not among them), ordered by device,
// each with its driver, USB maker, product, serial number and by-id name.
std::vector<SerialPortEntry> listSerialPorts(const std::string& byIdDir = kSerialByIdDir,
                                             const std::string& sysClassTty = kSysClassTty);

}  // namespace kavrel
