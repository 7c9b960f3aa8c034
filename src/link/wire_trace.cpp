/*
 * Writes a trace to a file through a bare descriptor, with no buffer of its own between calls.
 * start() opens the file and writes the heading; frame() and event() then format a line stamped
 * with the milliseconds since start and pass it to write(), which counts the bytes against the
 * cap. A failed write ends the trace through fail(), and the reason stays readable until the next
 * start().
 */
#include "link/wire_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kavrel {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;

}  // namespace

WireTrace::~WireTrace() {
    stop();
}

bool WireTrace::start(const std::string& path, std::size_t capBytes, LinkAtPath links) {
    stop();
    path_ = path;
    failure_.clear();
    error_ = 0;
    if (links == LinkAtPath::Replace) {
        // O_NOFOLLOW makes a symbolic link at the name fail with ELOOP instead of being opened.
        // O_EXCL on the second try fails if something has appeared at the name again since the
        // unlink.
        fd_ = ::open(path.c_str(), kCreateFlags | O_NOFOLLOW, 0666);
        // A symbolic link that someone else put at the name goes; what it points to stays.
        if (fd_ < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
            fd_ = ::open(path.c_str(), kCreateFlags | O_EXCL | O_NOFOLLOW, 0666);
    } else {
        fd_ = ::open(path.c_str(), kCreateFlags, 0666);
    }
    if (fd_ < 0) {
        error_ = errno;
        failure_ = "cannot write \"" + path + "\": " + std::strerror(error_);
        return false;
    }
    start_ = std::chrono::steady_clock::now();
    written_ = 0;
    cap_ = capBytes;
    capped_ = false;
    write(TraceHeading());
    return active();
}

bool WireTrace::stop() {
    // After fail() has closed the file, this still returns false; a trace that was never started
    // gives true.
    if (!active()) return failure_.empty();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && failure_.empty()) {
        error_ = errno;
        failure_ = "cannot write \"" + path_ + "\": " + std::strerror(error_);
    }
    return failure_.empty();
}

void WireTrace::frame(TraceMark mark, std::span<const std::uint8_t> bytes) {
    if (active() && !capped_) write(TraceFrameLine(elapsedMs(), mark, bytes));
}

void WireTrace::event(std::string_view text) {
    if (active() && !capped_) write(TraceEventLine(elapsedMs(), text));
}

std::uint64_t WireTrace::elapsedMs() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start_)
                                          .count());
}

void WireTrace::fail(int error) {
    error_ = error;
    failure_ = "cannot write \"" + path_ + "\": " + std::strerror(error);
    ::close(fd_);
    fd_ = -1;
    if (onFailure_) onFailure_(failure_);
}

void WireTrace::write(const std::string& text) {
    std::string line = text;
    // The 1 is the newline: with a cap of 100 and 60 written, a line of 39 characters still fits,
    // one of 40 is replaced by the note.
    if (written_ + line.size() + 1 > cap_) {
        // The note goes in even when it overshoots the cap a little: the reader must see why
        // the trace ends.
        line = TraceEventLine(elapsedMs(), "trace cap of " + std::to_string(cap_) +
                                               " bytes reached; nothing more is written");
        capped_ = true;
    }
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        // An interrupted call took nothing, so it is repeated; a short write goes on from done.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(errno);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += line.size();
}

}  // namespace kavrel
