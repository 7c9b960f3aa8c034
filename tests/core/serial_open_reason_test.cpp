// What the user reads when a serial device does not open: the device, the reason and the mend.
#include "core/protocol/serial_open_reason.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace kavrel {
namespace {

// Builds the record as if the device had been looked at, with no file system involved. The user is
// fixed as alice, so a case gets the user's own device by naming alice as the owner.
SerialDeviceAccess access(const char* owner, const char* group, unsigned mode, bool listed,
                          bool session) {
    SerialDeviceAccess a;
    a.owner = owner;
    a.group = group;
    a.mode = mode;
    // Both group bits have to be set: 0660 & 060 gives 060, while 0640 leaves 040 and 0600 leaves
    // 0, and neither of those counts as a group that may open the device.
    a.groupMayOpen = (mode & 060U) == 060U;
    a.user = "alice";
    a.listedInGroup = listed;
    a.sessionInGroup = session;
    return a;
}

// Pins each message as a whole string, so a change of wording in serialOpenReason has to be made
// here too. The refused cases differ in the group bits, in the two membership flags and in whether
// the owner is the user; the remaining cases turn on the failure kind and the detail.
TEST(SerialOpenReason, NamesTheDeviceTheReasonAndTheMend) {
    struct Case {
        const char* what;
        SerialOpenFailure failure;
        SerialDeviceAccess access;
        const char* detail;
        std::string expected;
    };
    const Case cases[] = {
        {"a group that may open it, the user not in it", SerialOpenFailure::PermissionDenied,
         access("root", "dialout", 0660, false, false), "",
         "/dev/ttyUSB0: permission denied: it belongs to group dialout; join it with: sudo "
         "usermod -aG dialout alice (then log out and in again)."},
        {"joined, but the session began before", SerialOpenFailure::PermissionDenied,
         access("root", "dialout", 0660, true, false), "",
         "/dev/ttyUSB0: permission denied: alice has joined its group dialout, which this "
         "session does not have yet; log out and in again."},
        {"only its owner may open it", SerialOpenFailure::PermissionDenied,
         access("root", "tty", 0600, false, false), "",
         "/dev/ttyUSB0: permission denied (mode 600): only its owner root may open it; its group "
         "tty may not."},
        {"the user's own device without read and write", SerialOpenFailure::PermissionDenied,
         access("alice", "tty", 0400, false, false), "",
         "/dev/ttyUSB0: permission denied (mode 400): not even its owner alice may read and "
         "write it."},
        {"a device that could not be looked at", SerialOpenFailure::PermissionDenied,
         SerialDeviceAccess{}, "", "/dev/ttyUSB0: permission denied."},
        {"no such device", SerialOpenFailure::NoSuchDevice, SerialDeviceAccess{}, "",
         "/dev/ttyUSB0: no such device (is the adapter plugged in?)."},
        {"in use", SerialOpenFailure::InUse, access("root", "dialout", 0660, true, true), "",
         "/dev/ttyUSB0: in use by another program; close that program first."},
        {"anything else, in the system's words", SerialOpenFailure::Other, SerialDeviceAccess{},
         "Input/output error", "/dev/ttyUSB0: Input/output error."},
        {"anything else, without words", SerialOpenFailure::Other, SerialDeviceAccess{}, "",
         "/dev/ttyUSB0: the device did not open."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serialOpenReason("/dev/ttyUSB0", c.failure, c.access, c.detail), c.expected)
            << c.what;
}

// An ordinary file stands in for the device node, so owner, group and mode come from a real lookup
// without any hardware.
TEST(SerialOpenReason, TakesOwnerGroupAndModeFromTheDeviceItself) {
    const testing::TempDir dir;
    const std::string node = dir.file("node");
    testing::writeBytes(node, "");
    // The mode is set explicitly because the process's umask takes part in the mode a new file
    // gets.
    ASSERT_EQ(::chmod(node.c_str(), 0640), 0);
    const SerialDeviceAccess a = inspectSerialDevice(node);
    struct stat info {};
    ASSERT_EQ(::stat(node.c_str(), &info), 0);
    EXPECT_EQ(a.mode, 0640U);
    EXPECT_FALSE(a.groupMayOpen);
    EXPECT_FALSE(a.owner.empty());
    EXPECT_FALSE(a.group.empty());
    EXPECT_FALSE(a.user.empty());
    // The test made the file, so its owner is the user and the group one of the session's.
    EXPECT_EQ(a.owner, a.user);
    EXPECT_TRUE(a.sessionInGroup);

    ASSERT_EQ(::chmod(node.c_str(), 0660), 0);
    EXPECT_TRUE(inspectSerialDevice(node).groupMayOpen);
    // The file exists and its mode lets the user in, so a refused open is put down to another
    // program holding it.
    EXPECT_EQ(refusedOpenFailure(node), SerialOpenFailure::InUse);
    EXPECT_EQ(refusedOpenFailure(dir.file("missing")), SerialOpenFailure::NoSuchDevice);
    // A path below a regular file fails with ENOTDIR rather than ENOENT; both have to end as a
    // missing device.
    EXPECT_EQ(refusedOpenFailure(node + "/below-a-file"), SerialOpenFailure::NoSuchDevice);
    // A failed lookup leaves the group empty, as in the default record that yields the bare
    // "permission denied." above.
    EXPECT_TRUE(inspectSerialDevice(dir.file("missing")).group.empty());
}

}  // namespace
}  // namespace kavrel
