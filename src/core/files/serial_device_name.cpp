/*
 * A mapped device wins over the ttyS rule, by which port 1 is /dev/ttyS0.
 */
#include "core/files/serial_device_name.h"

namespace kavrel {

std::string serialDeviceName(int port, const SerialDeviceMap& map) {
    if (const auto it = map.devices.find(port); it != map.devices.end()) return it->second;
    return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace kavrel
