#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "core/protocol/trace_line.h"

namespace kavrel {

// Ten megabytes hold some hundred thousand exchanges, enough for any report of a link fault.
inline constexpr std::size_t kDefaultTraceCapBytes = 10 * 1024 * 1024;

// Writes what goes over the wire to a file, one line per frame or event (core's trace lines),
// flushed at once so a trace survives the program. Stops writing at the cap, with a note.
class WireTrace {
  public:
    // Starts a new file (replacing one of the same name); false when it cannot be written.
    bool start(const std::string& path, std::size_t capBytes = kDefaultTraceCapBytes);
    void stop();
    bool active() const { return out_.is_open(); }
    // A line or the close did not reach the file (a full disk); the error number it gave, 0 when
    // none is known. The trace then stops.
    bool failed() const { return failed_; }
    int failure() const { return failure_; }

    void frame(TraceMark mark, std::span<const std::uint8_t> bytes);
    void event(std::string_view text);

  private:
    void write(const std::string& line);
    void put(const std::string& line);
    std::uint64_t elapsedMs() const;

    std::ofstream out_;
    std::chrono::steady_clock::time_point start_{};
    std::size_t written_ = 0;
    std::size_t cap_ = 0;
    bool capped_ = false;
    bool failed_ = false;
    int failure_ = 0;
};

}  // namespace kavrel
