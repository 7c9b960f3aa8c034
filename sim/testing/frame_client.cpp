/*
 * Connects to a frame server over loopback TCP or a serial device and exchanges request and reply
 * frames with it. Both factories yield one descriptor that the later calls share; -1 in it stands
 * for a failed connection, a moved-from client or a closed one. exchange sends a built frame and
 * hands over to readReply, which fetches the header and then the announced data through read. The
 * descriptor is blocking, so the poll ahead of each read is what keeps the time-outs.
 */
#include "sim/testing/frame_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace kavrel::sim::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0 because poll takes a negative time-out as "wait for ever". With 0, poll still reports
// bytes that have already arrived.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

FrameClient FrameClient::tcp(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (fd >= 0) ::close(fd);
        return FrameClient(-1);
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return FrameClient(fd);
}

FrameClient FrameClient::serial(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FrameClient(-1);
    // Raw mode keeps the terminal layer from echoing, translating line ends or acting on control
    // bytes inside a binary frame. The flush drops what was queued before this client came.
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    return FrameClient(fd);
}

// The source gives up its descriptor, or its destructor would close the one now used here.
FrameClient::FrameClient(FrameClient&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

FrameClient::~FrameClient() {
    close();
}

void FrameClient::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FrameClient::send(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        // A signal before the first byte is no failure, and a short write just moves `done` on for
        // the next round.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return done == bytes.size();
}

std::optional<Bytes> FrameClient::read(std::size_t n, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, millisecondsLeft(deadline)) <= 0) return std::nullopt;
        std::uint8_t buffer[4096];
        // Asks for no more than is missing, so the start of a following frame stays in the kernel
        // for the next call.
        const ssize_t got = ::read(fd_, buffer, std::min(sizeof(buffer), n - out.size()));
        if (got <= 0) return std::nullopt;
        out.insert(out.end(), buffer, buffer + got);
    }
    return out;
}

Bytes FrameClient::drain(std::chrono::milliseconds quiet) {
    Bytes out;
    while (true) {
        pollfd p{fd_, POLLIN, 0};
        // The quiet time starts anew after each chunk, so a peer that keeps sending keeps this
        // loop going.
        if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return out;
        std::uint8_t buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
        if (got <= 0) return out;
        out.insert(out.end(), buffer, buffer + got);
    }
}

bool FrameClient::closedByPeer(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, millisecondsLeft(deadline)) <= 0) return false;
        std::uint8_t buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
        // Data that comes before the close is thrown away; a reset counts as a close too.
        if (got == 0 || (got < 0 && errno == ECONNRESET)) return true;
        if (got < 0) return false;
    }
}

std::optional<ReplyFrame> FrameClient::readReply(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const auto head = read(kHeaderSize, timeout);
    if (!head) return std::nullopt;
    const std::span<const std::uint8_t, kHeaderSize> h(head->data(), kHeaderSize);
    ReplyFrame reply;
    reply.header = ParseHeader(h);
    // A bad header is still returned, with dataValid false, which tells it apart from the empty
    // result of a time-out.
    if (CheckHeader(h) != HeaderCheck::Valid) return reply;
    if (reply.header.dataLength > 0) {
        // Header and data share one time-out: if the header took 2 s of 5 s, the data has 3 s
        // left.
        const auto data =
            read(reply.header.dataLength, std::chrono::milliseconds(millisecondsLeft(deadline)));
        if (!data) return std::nullopt;
        reply.data = *data;
    }
    reply.dataValid = DataValid(reply.header, reply.data);
    return reply;
}

std::optional<ReplyFrame> FrameClient::exchange(std::uint8_t order, std::uint16_t argument,
                                                std::span<const std::uint8_t> data,
                                                std::chrono::milliseconds timeout) {
    if (!send(BuildFrameBytes(order, argument, data))) return std::nullopt;
    return readReply(timeout);
}

}  // namespace kavrel::sim::testing
