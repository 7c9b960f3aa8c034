/*
 * Builds the list of serial ports from what Qt reports, adding the driver and by-id path looked up
 * under the two given directories.
 */
#include "link/serial_port_list.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace kavrel {

std::vector<SerialPortEntry> listSerialPorts(const std::string& byIdDir,
                                             const std::string& sysClassTty) {
    std::vector<SerialPortEntry> entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry entry;
        entry.device = info.systemLocation().toStdString();
        // Both lookups use entry.device as their key, so it must be filled first.
        entry.driver = serialDriver(entry.device, sysClassTty);
        entry.manufacturer = info.manufacturer().toStdString();
        entry.product = info.description().toStdString();
        entry.serialNumber = info.serialNumber().toStdString();
        entry.byIdPath = serialByIdPath(entry.device, byIdDir);
        entries.push_back(std::move(entry));
    }
    // Compares as text, so /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(
        entries.begin(), entries.end(),
        [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.device < b.device; });
    return entries;
}

}  // namespace kavrel
