#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kavrel::sim::testing {

// A program the tests start with its standard input and output on pipes to them.
struct PipedChild {
    pid_t pid = -1;   // -1 when it could not be started
    int input = -1;   // its standard input, written here
    int output = -1;  // its standard output, read here
};

// Starts argv[0] with the rest of argv as its arguments.
PipedChild startPiped(std::vector<std::string> argv);

// Writes `line` and a line break; false when not all of it went.
bool writeLine(int fd, const std::string& line);

// The next line from `fd`, keeping what came after it in `pending`; empty when none came within
// `timeout` or the pipe ended.
std::optional<std::string> readLine(int fd, std::string& pending,
                                    std::chrono::milliseconds timeout);

}  // namespace kavrel::sim::testing
