// kavrel-flood-proxy: stands between a program and kavrel-sim and passes every byte both ways,
// and on command floods the program's side with valid reply frames or random bytes as fast as
// that side takes them: the faulty sensor or wrong host that keeps sending on its own.
//
//   kavrel-flood-proxy --to SIMPORT [--pty]
// prints "ready tcp PORT" (a loopback port to connect to) or "ready pty PATH" (a serial device
// to open), then reads commands on stdin, one answer line each:
//   flood frames|garbage [BYTES]   flood until "quiet", or BYTES in all     -> "ok"
//   quiet                          stop flooding                            -> "flooded N"
//   status                         -> "flooded N, forwarded M, flooding yes|no"
// N counts the flood bytes the program's side accepted, M the reads of requests passed on.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/protocol/frame.h"
#include "core/protocol/orders.h"

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int connectToSimulator(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setNonBlocking(fd);
    return fd;
}

// A chunk of flood: reply frames of a run result back to back, or random bytes.
std::string floodChunk(bool frames) {
    std::string chunk;
    if (frames) {
        const std::vector<std::uint8_t> data(sizeof(kavrel::RunResult), 0x11);
        const auto frame = kavrel::BuildFrameBytes(kavrel::ORDER_RUN_RESULT, 0, data);
        while (chunk.size() + frame.size() <= kChunkBytes) chunk.append(frame.begin(), frame.end());
    } else {
        std::mt19937 random(26);
        for (std::size_t i = 0; i < kChunkBytes; ++i)
            chunk.push_back(static_cast<char>(random() & 0xFF));
    }
    return chunk;
}

struct Proxy {
    int simPort = -1;
    bool pty = false;
    int listenFd = -1;
    int clientFd = -1;  // the program's side: an accepted connection or the pty's master
    int upstreamFd = -1;
    std::string toClient;  // the simulator's replies not yet taken by the program's side
    std::string toSim;
    bool flooding = false;
    std::uint64_t floodLimit = 0;  // 0: until quiet
    std::uint64_t flooded = 0;
    std::uint64_t forwarded = 0;
    std::string chunk;
    std::size_t chunkAt = 0;
    std::string commands;
};

void dropClient(Proxy& p) {
    if (p.pty) return;
    if (p.clientFd >= 0) ::close(p.clientFd);
    if (p.upstreamFd >= 0) ::close(p.upstreamFd);
    p.clientFd = p.upstreamFd = -1;
    p.toClient.clear();
    p.toSim.clear();
}

void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void command(Proxy& p, const std::string& line) {
    std::istringstream words(line);
    std::string verb, kind;
    words >> verb;
    if (verb == "flood") {
        std::uint64_t bytes = 0;
        words >> kind >> bytes;
        p.chunk = floodChunk(kind == "frames");
        p.chunkAt = 0;
        p.floodLimit = bytes == 0 ? 0 : p.flooded + bytes;
        p.flooding = true;
        answer("ok");
    } else if (verb == "quiet") {
        p.flooding = false;
        answer("flooded " + std::to_string(p.flooded));
    } else if (verb == "status") {
        answer("flooded " + std::to_string(p.flooded) + ", forwarded " +
               std::to_string(p.forwarded) + ", flooding " + (p.flooding ? "yes" : "no"));
    } else {
        answer("unknown command");
    }
}

// Writes what the program's side takes now: replies first, then flood. False when it is gone.
bool feedClient(Proxy& p) {
    while (!p.toClient.empty()) {
        const ssize_t n = ::write(p.clientFd, p.toClient.data(), p.toClient.size());
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        p.toClient.erase(0, static_cast<std::size_t>(n));
    }
    while (p.flooding) {
        std::size_t size = p.chunk.size() - p.chunkAt;
        if (p.floodLimit > 0) size = std::min<std::uint64_t>(size, p.floodLimit - p.flooded);
        const ssize_t n = ::write(p.clientFd, p.chunk.data() + p.chunkAt, size);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        p.flooded += static_cast<std::uint64_t>(n);
        p.chunkAt = (p.chunkAt + static_cast<std::size_t>(n)) % p.chunk.size();
        if (p.floodLimit > 0 && p.flooded >= p.floodLimit) p.flooding = false;
    }
    return true;
}

// Moves what `from` has into `into`; false when `from` is closed or failed.
bool pull(int from, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n == 0) return false;
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

int run(Proxy& p) {
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        if (p.listenFd >= 0 && p.clientFd < 0) fds.push_back({p.listenFd, POLLIN, 0});
        if (p.clientFd >= 0) {
            const bool output = !p.toClient.empty() || p.flooding;
            fds.push_back({p.clientFd, static_cast<short>(POLLIN | (output ? POLLOUT : 0)), 0});
        }
        if (p.upstreamFd >= 0)
            fds.push_back(
                {p.upstreamFd, static_cast<short>(POLLIN | (p.toSim.empty() ? 0 : POLLOUT)), 0});
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return 1;
        for (const pollfd& f : fds) {
            if (f.revents == 0) continue;
            if (f.fd == STDIN_FILENO) {
                if (!pull(STDIN_FILENO, p.commands)) return 0;
                for (auto end = p.commands.find('\n'); end != std::string::npos;
                     end = p.commands.find('\n')) {
                    command(p, p.commands.substr(0, end));
                    p.commands.erase(0, end + 1);
                }
            } else if (f.fd == p.listenFd) {
                p.clientFd = ::accept4(p.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (p.clientFd >= 0) p.upstreamFd = connectToSimulator(p.simPort);
                if (p.upstreamFd < 0) dropClient(p);
            } else if (f.fd == p.clientFd) {
                bool up = true;
                if (f.revents & (POLLIN | POLLHUP | POLLERR)) {
                    const std::size_t before = p.toSim.size();
                    up = pull(p.clientFd, p.toSim);
                    if (p.toSim.size() > before) ++p.forwarded;
                }
                if (up && (f.revents & POLLOUT)) up = feedClient(p);
                if (!up) dropClient(p);
            } else if (f.fd == p.upstreamFd) {
                bool up = true;
                if (f.revents & (POLLIN | POLLHUP | POLLERR)) up = pull(p.upstreamFd, p.toClient);
                while (up && !p.toSim.empty()) {
                    const ssize_t n = ::write(p.upstreamFd, p.toSim.data(), p.toSim.size());
                    if (n < 0) {
                        up = errno == EAGAIN || errno == EINTR;
                        break;
                    }
                    p.toSim.erase(0, static_cast<std::size_t>(n));
                }
                if (!up) dropClient(p);
            }
        }
        // Requests read from the program's side go on at once, not only on the next pass.
        if (p.upstreamFd >= 0 && !p.toSim.empty()) {
            const ssize_t n = ::write(p.upstreamFd, p.toSim.data(), p.toSim.size());
            if (n > 0) p.toSim.erase(0, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    Proxy p;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--to" && i + 1 < argc)
            p.simPort = std::atoi(argv[++i]);
        else if (arg == "--pty")
            p.pty = true;
    }
    if (p.simPort <= 0) {
        std::fprintf(stderr, "usage: kavrel-flood-proxy --to SIMPORT [--pty]\n");
        return 2;
    }
    if (p.pty) {
        p.clientFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (p.clientFd < 0 || ::grantpt(p.clientFd) != 0 || ::unlockpt(p.clientFd) != 0) return 1;
        termios raw{};
        ::tcgetattr(p.clientFd, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(p.clientFd, TCSANOW, &raw);
        const std::string path = ::ptsname(p.clientFd);
        // Held open so that the master does not read as hung up before the program opens it.
        if (::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC) < 0) return 1;
        setNonBlocking(p.clientFd);
        p.upstreamFd = connectToSimulator(p.simPort);
        if (p.upstreamFd < 0) return 1;
        answer("ready pty " + path);
    } else {
        p.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(p.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(p.listenFd, 4) != 0 ||
            ::getsockname(p.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return 1;
        answer("ready tcp " + std::to_string(ntohs(address.sin_port)));
    }
    return run(p);
}
