#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/file_access.h"
#include "core/protocol/trace_line.h"

namespace kavrel {

// Ten megabytes hold some hundred thousand exchanges, enough for any report of a link fault.
inline constexpr std::size_t kDefaultTraceCapBytes = 10 * 1024 * 1024;

// Writes what goes over the wire to a file, one line per frame or event (core's trace lines),
// written at once so a trace survives the program. Stops writing at the cap, with a note. Every
// write is checked: a trace that cannot be written on (a full disk) stops, and says why.
class WireTrace {
  public:
    WireTrace() = default;
    ~WireTrace();
    WireTrace(const WireTrace&) = delete;
    WireTrace& operator=(const WireTrace&) = delete;

    // Starts a new file (replacing one of the same name); false when it cannot be written, with
    // the reason in failure(). A trace file the user named is written through a symbolic link at
    // its path; the program's own default file replaces such a link (LinkAtPath::Replace).
    bool start(const std::string& path, std::size_t capBytes = kDefaultTraceCapBytes,
               LinkAtPath links = LinkAtPath::WriteTarget);
    // Ends the trace; false when its last writes or the close failed.
    bool stop();
    bool active() const { return fd_ >= 0; }
    // The trace stopped or could not start because a line, its opening or its close did not
    // reach the file (a full disk): the error number it gave, 0 when none is known.
    bool failed() const { return !failure_.empty(); }
    int failure() const { return error_; }
    // The same as a text: the file and the reason; empty while all is well.
    const std::string& failureText() const { return failure_; }
    // Called once when a running trace stops because it could not be written on.
    void onFailure(std::function<void(const std::string&)> handler) {
        onFailure_ = std::move(handler);
    }

    void frame(TraceMark mark, std::span<const std::uint8_t> bytes);
    void event(std::string_view text);

  private:
    void write(const std::string& line);
    void fail(int error);
    std::uint64_t elapsedMs() const;

    int fd_ = -1;
    std::string path_;
    std::string failure_;
    int error_ = 0;
    std::function<void(const std::string&)> onFailure_;
    std::chrono::steady_clock::time_point start_{};
    std::size_t written_ = 0;
    std::size_t cap_ = 0;
    bool capped_ = false;
};

}  // namespace kavrel
