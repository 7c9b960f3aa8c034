#include "link/wire_trace.h"

#include <cerrno>

namespace kavrel {

bool WireTrace::start(const std::string& path, std::size_t capBytes) {
    stop();
    out_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
        out_.close();
        return false;
    }
    start_ = std::chrono::steady_clock::now();
    written_ = 0;
    cap_ = capBytes;
    capped_ = false;
    failed_ = false;
    failure_ = 0;
    write(TraceHeading());
    return active();
}

void WireTrace::stop() {
    if (!out_.is_open()) return;
    errno = 0;
    out_.close();
    if (out_.fail()) {
        failed_ = true;
        failure_ = errno;
    }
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

void WireTrace::write(const std::string& line) {
    if (written_ + line.size() + 1 > cap_) {
        // The note goes in even when it overshoots the cap a little: the reader must see why
        // the trace ends.
        const std::string note =
            TraceEventLine(elapsedMs(), "trace cap of " + std::to_string(cap_) +
                                            " bytes reached; nothing "
                                            "more is written");
        put(note);
        capped_ = true;
        return;
    }
    put(line);
}

void WireTrace::put(const std::string& line) {
    errno = 0;
    out_ << line << '\n' << std::flush;
    written_ += line.size() + 1;
    if (out_.good()) return;
    failed_ = true;
    failure_ = errno;
    out_.close();
}

}  // namespace kavrel
