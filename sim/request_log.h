#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace kavrel::sim {

// "55 05 00 00 00 00 AA 3C": upper-case hex bytes separated by blanks.
std::string hexLine(std::span<const std::uint8_t> bytes);

// Writes every received request to a file, one line each, flushed at once so a test can read
// the file while the simulator runs.
class RequestLog {
  public:
    RequestLog() = default;
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    bool open(const std::string& path);  // false when the file cannot be written
    void write(std::span<const std::uint8_t> request);

  private:
    std::FILE* file_ = nullptr;
};

}  // namespace kavrel::sim
