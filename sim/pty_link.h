#pragma once

#include <string>

namespace kavrel::sim {

// A pseudo-terminal in raw mode whose slave is reachable through a symbolic link, so a program
// opens the link as its serial device. The simulator keeps the slave open itself: the line then
// stays up between clients instead of hanging up each time one closes it.
class PtyLink {
  public:
    PtyLink() = default;
    ~PtyLink();
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

    // Returns an error text, empty on success. An existing symbolic link at `linkPath` (left by
    // an earlier run) is replaced; any other file there is refused.
    std::string open(const std::string& linkPath);
    int masterFd() const { return master_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    std::string linkPath_;
};

}  // namespace kavrel::sim
