/*
 * Starts a program with pipes as its standard input and output and exchanges text lines with it.
 * The caller owns the process and both pipe ends it gets, so it has to reap the one and close the
 * others. readLine carries bytes over in `pending`, so a descriptor needs the same string on each
 * call.
 */
#include "sim/testing/piped_child.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kavrel::sim::testing {

PipedChild startPiped(std::vector<std::string> argv) {
    int in[2], out[2];
    // The copies dup2 makes on 0 and 1 lose the close-on-exec flag, so just those survive execv. A
    // child that kept in[1] would never see its input end.
    if (::pipe2(in, O_CLOEXEC) != 0) return {};
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        std::vector<char*> cargs;
        // The pointers lead into argv's own strings, which must not change before execv.
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(out[0]);
        return {};
    }
    return {pid, in[1], out[0]};
}

bool writeLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    return fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> readLine(int fd, std::string& pending,
                                    std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Buffered text comes first: "a\nb\n" gives "a" now and "b" on the next call without
        // touching the pipe.
        if (const auto nl = pending.find('\n'); nl != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || fd < 0) return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n <= 0) return std::nullopt;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace kavrel::sim::testing
