#pragma once

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace kavrel::soak {

// The process's resident set in bytes, from /proc/self/statm (0 where it cannot be read).
inline std::uint64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace kavrel::soak
