#pragma once

#include <string>

namespace kavrel {

// Why a serial device did not open, as far as it matters to the user who is to mend it.
enum class SerialOpenFailure { PermissionDenied, NoSuchDevice, InUse, Other };

// What the device's node and the user's groups say about who may open it.
struct SerialDeviceAccess {
    std::string owner;            // the device's owner, by name (the number when it has none)
    std::string group;            // the device's group, by name (the number when it has none)
    bool groupMayOpen = false;    // the group may read and write it
    std::string user;             // the user the program runs as
    bool listedInGroup = false;   // the group lists the user...
    bool sessionInGroup = false;  // ...and the running program has the group already
    unsigned mode = 0;            // permission bits, as ls -l shows them in octal
};

// Reads the device's owner, group and mode from the device itself and the user's place in that
// group. A device that cannot be looked at gives empty names.
SerialDeviceAccess inspectSerialDevice(const std::string& device);

// Why a device refused to open when the port reports no more than a permission error: in use
// when the user may read and write it (another program holds its lock file or has it in the
// kernel's exclusive mode), no such device when it is not there (gone while its lock was
// taken), else permission denied.
SerialOpenFailure refusedOpenFailure(const std::string& device);

// One line naming the device and why it did not open, with what mends it: for permission the
// device's group and the command that adds the user to it. `detail` is the system's own word,
// used only for SerialOpenFailure::Other.
std::string serialOpenReason(const std::string& device, SerialOpenFailure failure,
                             const SerialDeviceAccess& access, const std::string& detail = {});

}  // namespace kavrel
