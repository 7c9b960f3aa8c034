// ports: the serial devices present, with what the system knows of each.
#include <iostream>

#include "link/serial_port_list.h"
#include "verb.h"

namespace kavrel::cli {

int runPorts(const std::vector<std::string>& args) {
    if (!args.empty()) return usageError("ports", "takes no arguments");
    const std::vector<SerialPortEntry> ports = listSerialPorts();
    if (ports.empty()) std::cout << "no serial devices found\n";
    for (const SerialPortEntry& port : ports) std::cout << describeSerialPort(port) << '\n';
    return kExitOk;
}

}  // namespace kavrel::cli
