#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kavrel::sim::testing {

// Runs the kavrel-sim binary with the given arguments, its stdin and stdout on pipes, and reads
// its ready lines. Ends it with SIGTERM when destroyed.
class SimProcess {
  public:
    // With `closeStdin` the simulator starts with its stdin at end of file, as under CI.
    explicit SimProcess(std::vector<std::string> args, bool closeStdin = false);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True when every endpoint reported ready in time.
    bool ready() const { return ready_; }
    int tcpPort() const { return tcpPort_; }
    int controlPort() const { return controlPort_; }
    const std::string& ptyPath() const { return ptyPath_; }

    // Sends one control line on stdin and returns the simulator's answer line.
    std::string control(const std::string& line);
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);

    // SIGTERM, then the exit status (-1 if it did not end within the time-out).
    int terminate(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool running() const;

  private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    std::string pending_;
    bool ready_ = false;
    int tcpPort_ = -1;
    int controlPort_ = -1;
    std::string ptyPath_;
    std::optional<int> exitStatus_;
};

}  // namespace kavrel::sim::testing
