#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kavrel::sim::testing {

// kavrelctl's exit status and what it printed on standard output, line by line.
struct KavrelctlOutput {
    int exit = -1;
    std::vector<std::string> lines;
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
    std::string text() const {
        std::string all;
        for (const auto& line : lines) all += line + '\n';
        return all;
    }
};

// Runs kavrelctl with `args` (no quotes or blanks inside them) and waits for it to end; its
// standard input is empty.
inline KavrelctlOutput runKavrelctl(const std::vector<std::string>& args) {
    std::string command = KAVRELCTL_BINARY;
    for (const auto& a : args) command += " '" + a + "'";
    command += " </dev/null 2>/dev/null";
    KavrelctlOutput out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe)) text += buffer;
    const int status = ::pclose(pipe);
    out.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
    return out;
}

}  // namespace kavrel::sim::testing
