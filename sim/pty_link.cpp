/*
 * Sets up a raw pseudo-terminal and publishes its slave under a symbolic link. open() works in a
 * fixed order: master, slave, raw mode, and the link last, so a client that finds the link meets a
 * line already configured. On an error it returns at once and leaves what is open so far to the
 * destructor.
 */
#include "sim/pty_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kavrel::sim {
namespace {

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

PtyLink::~PtyLink() {
    if (!linkPath_.empty()) {
        char target[256] = {};
        const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof(target) - 1);
        // The link goes only if it still points to this slave, since another run may have replaced
        // it meanwhile.
        if (n > 0 && slaveName_ == std::string(target, static_cast<std::size_t>(n)))
            ::unlink(linkPath_.c_str());
    }
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

std::string PtyLink::open(const std::string& linkPath) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return systemError("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return systemError("grantpt/unlockpt");
    const char* name = ::ptsname(master_);
    if (!name) return systemError("ptsname");
    slaveName_ = name;

    slave_ = ::open(slaveName_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return systemError("open " + slaveName_);
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0) return systemError("tcgetattr");
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(slave_, TCSANOW, &tio) != 0) return systemError("tcsetattr");

    struct stat st {};
    // lstat looks at the link itself, so a link whose target is gone is found and replaced too.
    if (::lstat(linkPath.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode))
            return linkPath + " exists and is not a symbolic link; not replacing it";
        if (::unlink(linkPath.c_str()) != 0) return systemError("unlink " + linkPath);
    }
    if (::symlink(slaveName_.c_str(), linkPath.c_str()) != 0)
        return systemError("symlink " + linkPath);
    // Set only now, so that the destructor ignores a path where no link was made.
    linkPath_ = linkPath;
    return {};
}

}  // namespace kavrel::sim
