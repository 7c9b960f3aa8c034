/*
 * Runs the simulator as a child process and follows it through the lines it prints. The
 * constructor starts it and reads until each endpoint the arguments ask for has announced itself.
 * control and readLine then take lines from the same pipe and the same pending_ text, so a line
 * goes to whichever call reads first. terminate ends and reaps the child and records its exit
 * status, which later calls go by.
 */
#include "sim/testing/sim_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "sim/testing/piped_child.h"

namespace kavrel::sim::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kReadyTimeout = std::chrono::seconds(15);

// Compares whole arguments, so "--tcp=5000" would not count as "--tcp".
bool has(const std::vector<std::string>& args, const std::string& name) {
    return std::find(args.begin(), args.end(), name) != args.end();
}

int portAfterColon(const std::string& line) {
    return std::atoi(line.substr(line.rfind(':') + 1).c_str());
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args, bool closeStdin) {
    std::vector<std::string> argv{KAVREL_SIM_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    const PipedChild child = startPiped(std::move(argv));
    if (child.pid < 0) return;
    pid_ = child.pid;
    stdinFd_ = child.input;
    stdoutFd_ = child.output;
    // With a negative descriptor, control returns an empty string, because writeLine refuses it.
    if (closeStdin) {
        ::close(stdinFd_);
        stdinFd_ = -1;
    }

    // "--pty" alone waits for the pty line only; with neither option, the tcp line is awaited.
    const bool wantTcp = has(args, "--tcp") || !has(args, "--pty");
    const bool wantPty = has(args, "--pty");
    const bool wantControl = has(args, "--control-port");
    // One deadline covers all the ready lines together. Running out of time leaves ready_ false,
    // and the child lives on until the destructor ends it.
    const auto deadline = Clock::now() + kReadyTimeout;
    while ((wantTcp && tcpPort_ < 0) || (wantPty && ptyPath_.empty()) ||
           (wantControl && controlPort_ < 0)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        const auto line = readLine(left);
        if (!line) return;
        // The ready lines may come in any order, and lines with another prefix are dropped.
        if (line->rfind("tcp ", 0) == 0)
            tcpPort_ = portAfterColon(*line);
        else if (line->rfind("pty ", 0) == 0)
            ptyPath_ = line->substr(4);
        else if (line->rfind("control ", 0) == 0)
            controlPort_ = portAfterColon(*line);
    }
    ready_ = true;
}

SimProcess::~SimProcess() {
    if (running()) terminate();
    if (stdinFd_ >= 0) ::close(stdinFd_);
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
}

std::optional<std::string> SimProcess::readLine(std::chrono::milliseconds timeout) {
    return testing::readLine(stdoutFd_, pending_, timeout);
}

// Takes the next output line as the answer, whatever it says; an empty string means the write
// failed or no line came in 10 s.
std::string SimProcess::control(const std::string& line) {
    if (!writeLine(stdinFd_, line)) return {};
    return readLine(std::chrono::seconds(10)).value_or("");
}

bool SimProcess::running() const {
    if (pid_ <= 0 || exitStatus_) return false;
    return ::waitpid(pid_, nullptr, WNOHANG) == 0;
}

int SimProcess::terminate(std::chrono::milliseconds timeout) {
    // Once the child is reaped its pid may belong to another process, so a second call must not
    // signal it again.
    if (exitStatus_) return *exitStatus_;
    if (pid_ <= 0) return -1;
    // A pidfd becomes readable when the process ends, so the wait needs no polling of waitpid.
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    ::kill(pid_, SIGTERM);
    pollfd p{pidFd, POLLIN, 0};
    const bool ended = pidFd >= 0 && ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
    if (pidFd >= 0) ::close(pidFd);
    int status = 0;
    // SIGKILL cannot be caught or ignored, so the waitpid after it may block without a time-out.
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        exitStatus_ = -1;
        return -1;
    }
    ::waitpid(pid_, &status, 0);
    // A child that SIGTERM kills outright gives -1; one that handles it and exits with 0 gives 0.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *exitStatus_;
}

}  // namespace kavrel::sim::testing
