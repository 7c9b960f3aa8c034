/*
 * Finds out why a serial device did not open and words it with a remedy for the user.
 * refusedOpenFailure sorts a bare refusal into a cause, inspectSerialDevice gathers the node's
 * permissions and the user's membership, and serialOpenReason turns both into one line. The
 * lookups ask the system afresh on each call, so they describe the moment of asking, not the
 * moment the open failed.
 */
#include "core/protocol/serial_open_reason.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace kavrel {

namespace {

std::string userName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// The groups the user database gives the user, which a new login session gets.
bool listedIn(gid_t gid, uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    if (entry == nullptr) return false;
    // Name and primary group are copied out at once, because getpwuid returns static storage that
    // a later lookup may overwrite.
    const std::string name = entry->pw_name;
    const gid_t primary = entry->pw_gid;
    if (primary == gid) return true;
    int count = 32;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // When the array is too small, getgrouplist returns -1 and leaves the needed number in
    // `count`: a user in 40 groups fails with 32 slots and succeeds on the second call with 40.
    if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) return false;
    }
    // Cuts off the unused slots; their zeros would otherwise match group 0.
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// The groups the running program has: those of the session it was started from.
bool sessionHas(gid_t gid) {
    // The effective group is tested by itself, since getgroups need not include it.
    if (::getegid() == gid) return true;
    // A size of 0 asks only for the number of groups.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    if (got < 0) return false;
    groups.resize(static_cast<std::size_t>(got));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

std::string octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", mode);
    return text;
}

std::string permissionReason(const std::string& device, const SerialDeviceAccess& a) {
    std::string text = device + ": permission denied";
    // An empty group means that stat failed, so there is no mode or membership to explain.
    if (a.group.empty()) return text + ".";
    if (a.owner == a.user)
        return text + " (mode " + octal(a.mode) + "): not even its owner " + a.owner +
               " may read and write it.";
    // This must come before the membership cases: joining a group that lacks read or write
    // permission would not help.
    if (!a.groupMayOpen)
        return text + " (mode " + octal(a.mode) + "): only its owner " + a.owner +
               " may open it; its group " + a.group + " may not.";
    // The user database already lists the user, but a process keeps the groups of its login, so
    // only a new session helps.
    if (a.listedInGroup && !a.sessionInGroup)
        return text + ": " + a.user + " has joined its group " + a.group +
               ", which this session does not have yet; log out and in again.";
    return text + ": it belongs to group " + a.group + "; join it with: sudo usermod -aG " +
           a.group + " " + a.user + " (then log out and in again).";
}

}  // namespace

SerialDeviceAccess inspectSerialDevice(const std::string& device) {
    SerialDeviceAccess access;
    access.user = userName(::getuid());
    struct stat node {};
    if (::stat(device.c_str(), &node) != 0) return access;
    access.owner = userName(node.st_uid);
    access.group = groupName(node.st_gid);
    access.mode = node.st_mode & 0777U;
    // Both bits count: with mode 0640 the group can read but not write, and this stays false.
    access.groupMayOpen = (node.st_mode & S_IRGRP) != 0 && (node.st_mode & S_IWGRP) != 0;
    access.listedInGroup = listedIn(node.st_gid, ::getuid());
    access.sessionInGroup = sessionHas(node.st_gid);
    return access;
}

SerialOpenFailure refusedOpenFailure(const std::string& device) {
    // access tests with the real user id, the same id that inspectSerialDevice looks up.
    if (::access(device.c_str(), R_OK | W_OK) == 0) return SerialOpenFailure::InUse;
    // errno still comes from the access call above; no other call may be put in between.
    if (errno == ENOENT || errno == ENOTDIR) return SerialOpenFailure::NoSuchDevice;
    return SerialOpenFailure::PermissionDenied;
}

std::string serialOpenReason(const std::string& device, SerialOpenFailure failure,
                             const SerialDeviceAccess& access, const std::string& detail) {
    switch (failure) {
        case SerialOpenFailure::PermissionDenied:
            return permissionReason(device, access);
        case SerialOpenFailure::NoSuchDevice:
            return device + ": no such device (is the adapter plugged in?).";
        case SerialOpenFailure::InUse:
            return device + ": in use by another program; close that program first.";
        case SerialOpenFailure::Other:
            break;
    }
    return detail.empty() ? device + ": the device did not open." : device + ": " + detail + ".";
}

}  // namespace kavrel
