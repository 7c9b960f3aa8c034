#pragma once

#include <string>

namespace kavrel::sim {

struct Listener {
    int fd = -1;
    int port = 0;       // the port actually bound (a free one when 0 was asked)
    std::string error;  // set when fd is -1
};

// A non-blocking IPv4 listening socket on address:port.
Listener listenTcp(const std::string& address, int port);

// Accepts one waiting connection as a non-blocking socket with Nagle off; -1 when none.
int acceptClient(int listenFd);

}  // namespace kavrel::sim
