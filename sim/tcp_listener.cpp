/*
 * Opens the simulator's IPv4 listening socket and takes clients from it without blocking.
 * listenTcp returns either a bound descriptor with its port or fd -1 with an error text, and
 * acceptClient then takes one connection per call. The caller owns every descriptor handed out, as
 * nothing here closes one it has returned.
 */
#include "sim/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kavrel::sim {

Listener listenTcp(const std::string& address, int port) {
    Listener l;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) {
        l.error = "not an IPv4 address: " + address;
        return l;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        l.error = std::string("socket: ") + std::strerror(errno);
        return l;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd, 8) != 0) {
        // The text is built before close, which could overwrite errno.
        l.error = "cannot listen on " + address + ":" + std::to_string(port) + ": " +
                  std::strerror(errno);
        ::close(fd);
        return l;
    }
    // Reading the address back turns port 0 into the one the kernel picked.
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    l.fd = fd;
    l.port = ntohs(addr.sin_port);
    return l;
}

int acceptClient(int listenFd) {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
    // are given again.
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return fd;
}

}  // namespace kavrel::sim
