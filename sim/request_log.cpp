/*
 * Logs requests as lines of hex text, which write() builds with hexLine and flushes one by one.
 */
#include "sim/request_log.h"

namespace kavrel::sim {

std::string hexLine(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        if (!line.empty()) line += ' ';
        // High half first: 0x3C gives '3', then 'C'.
        line += kDigits[b >> 4];
        line += kDigits[b & 0xF];
    }
    return line;
}

RequestLog::~RequestLog() {
    if (file_) std::fclose(file_);
}

bool RequestLog::open(const std::string& path) {
    // Mode "w" empties an existing file.
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void RequestLog::write(std::span<const std::uint8_t> request) {
    // Without an open file, logging is silently skipped.
    if (!file_) return;
    const std::string line = hexLine(request) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace kavrel::sim
