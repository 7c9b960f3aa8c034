#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/protocol/frame.h"

namespace kavrel::sim::testing {

using Bytes = std::vector<std::uint8_t>;

struct ReplyFrame {
    FrameHeader header;
    Bytes data;
    bool dataValid = false;
};

// A plain client of the simulator over a TCP socket or the pseudo-terminal's link, built on the
// core's frame functions; every read waits with a deadline.
class FrameClient {
  public:
    static FrameClient tcp(int port);
    static FrameClient serial(const std::string& path);
    FrameClient(FrameClient&& other) noexcept;
    FrameClient& operator=(FrameClient&&) = delete;
    ~FrameClient();

    bool connected() const { return fd_ >= 0; }
    bool send(std::span<const std::uint8_t> bytes);
    // Exactly n bytes, or nothing when they do not all come in time.
    std::optional<Bytes> read(std::size_t n, std::chrono::milliseconds timeout);
    // Whatever arrives until the line has been quiet for `quiet`.
    Bytes drain(std::chrono::milliseconds quiet);
    // True when the peer closes the connection within the time-out.
    bool closedByPeer(std::chrono::milliseconds timeout);

    // Sends a request and reads the reply: the header, and the data it announces when the header
    // is valid and the length fits a frame buffer.
    std::optional<ReplyFrame> exchange(std::uint8_t order, std::uint16_t argument,
                                       std::span<const std::uint8_t> data = {},
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::optional<ReplyFrame> readReply(std::chrono::milliseconds timeout);
    void close();

  private:
    explicit FrameClient(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace kavrel::sim::testing
