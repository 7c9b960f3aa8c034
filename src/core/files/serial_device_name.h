#pragma once

#include <map>
#include <string>

namespace kavrel {

// COM port numbers the configuration maps to a device of its choice (a USB adapter, a
// pseudo-terminal). Numbers not listed name /dev/ttyS<n-1>.
struct SerialDeviceMap {
    std::map<int, std::string> devices;

    friend bool operator==(const SerialDeviceMap&, const SerialDeviceMap&) = default;
};

// The device path COM port `port` opens.
std::string serialDeviceName(int port, const SerialDeviceMap& map = {});

}  // namespace kavrel
