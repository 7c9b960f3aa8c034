#include "core/files/serial_ports.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kavrel {

namespace fs = std::filesystem;

namespace {

// The file a path names once every link on the way is followed; the path itself when that
// cannot be told.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

}  // namespace

std::string serialByIdPath(const std::string& device, const std::string& byIdDir) {
    const fs::path wanted = resolved(device);
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(byIdDir, error), end; !error && it != end; it.increment(error))
        if (resolved(it->path()) == wanted) names.push_back(it->path().string());
    if (names.empty()) return {};
    return *std::min_element(names.begin(), names.end());
}

std::string serialDriver(const std::string& device, const std::string& sysClassTty) {
    // Newer kernels put a "serial-base" port and controller between the tty and the device
    // that has the real driver: look past them, up the device's folders.
    constexpr int kLevels = 4;
    fs::path at = resolved(fs::path(sysClassTty) / resolved(device).filename() / "device");
    for (int level = 0; level < kLevels && at.has_relative_path(); ++level, at = at.parent_path()) {
        std::error_code error;
        const fs::path driver = fs::read_symlink(at / "driver", error);
        if (error) continue;
        if (driver.string().find("/serial-base/") == std::string::npos)
            return driver.filename().string();
    }
    return {};
}

std::string mappedDevicePath(const SerialPortEntry& entry) {
    return entry.byIdPath.empty() ? entry.device : entry.byIdPath;
}

void mapComPort(SerialDeviceMap& map, int port, const SerialPortEntry& entry) {
    map.devices[port] = mappedDevicePath(entry);
}

std::string describeSerialPort(const SerialPortEntry& entry) {
    std::string text = entry.device;
    const std::pair<const char*, const std::string*> fields[] = {
        {"driver", &entry.driver},   {"maker", &entry.manufacturer},
        {"product", &entry.product}, {"serial number", &entry.serialNumber},
        {"by-id", &entry.byIdPath},
    };
    const char* separator = ": ";
    for (const auto& [name, value] : fields) {
        if (value->empty()) continue;
        text += separator + std::string(name) + " " + *value;
        separator = ", ";
    }
    return text;
}

}  // namespace kavrel
