#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kavrel::testing {

// A running kavrel-flood-proxy in front of the simulator's TCP port `simPort`: the program
// connects to tcpPort() (or opens ptyPath() with `pty`) and reaches the simulator through it,
// and the test makes the proxy flood the program's side on command.
class FloodProxy {
  public:
    explicit FloodProxy(int simPort, bool pty = false);
    ~FloodProxy();
    FloodProxy(const FloodProxy&) = delete;
    FloodProxy& operator=(const FloodProxy&) = delete;

    bool ready() const { return tcpPort_ > 0 || !ptyPath_.empty(); }
    int tcpPort() const { return tcpPort_; }
    const std::string& ptyPath() const { return ptyPath_; }

    // Floods with valid reply frames (`frames`) or random bytes until quiet(), or `bytes` in all.
    bool flood(bool frames, std::uint64_t bytes = 0);
    // Stops flooding; the flood bytes the program's side accepted in all.
    std::uint64_t quiet();
    // "flooded N, forwarded M, flooding yes|no"
    std::string status();
    std::uint64_t flooded();

  private:
    std::string command(const std::string& line);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;
    int tcpPort_ = -1;
    std::string ptyPath_;
};

}  // namespace kavrel::testing
