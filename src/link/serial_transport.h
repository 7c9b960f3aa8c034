#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/link_timeouts.h"
#include "link/transport.h"

class QSerialPort;

namespace kavrel {

// The RS-232 line: a serial device at a fixed rate, 8N1, no handshake. Line errors come from the
// kernel's counters of the port (a pseudo-terminal has none and reports 0). A device that
// vanishes (an adapter pulled, a pseudo-terminal whose other side closed) is reported as lost and
// the port is closed, since every read on it fails from then on. What arrives is held up to the
// 4096 bytes of the input queue; beyond that the port stops reading, so a peer that keeps sending
// is held back by the line (or loses its bytes there) and costs neither memory nor time.
class SerialTransport : public Transport {
    Q_OBJECT

  public:
    explicit SerialTransport(const LinkTimeouts& timeouts);
    ~SerialTransport() override;

    // Closes what is open, then opens `device` at `rate` with empty queues. Returns 1, or the
    // negative code of the open error table ("No serial port found" -6, "Cannot open port" -7,
    // ...).
    int open(const std::string& device, std::int32_t rate);
    // Why the last open failed, naming the device (empty after a successful open).
    const std::string& openFailureReason() const { return openFailureReason_; }
    // The open device's path, empty when none is open.
    std::string devicePath() const;

    bool isOpen() const override;
    bool lost() const override { return lost_; }
    void write(std::span<const std::uint8_t> bytes) override;
    std::size_t bytesWaiting() override;
    std::size_t read(std::span<std::uint8_t> into) override;
    std::size_t discardWaiting() override;
    std::uint32_t lineErrors() override;
    void close() override;
    int replyLimitMs() const override { return timeouts_.replyMs; }
    int readTimeoutMs() const override { return timeouts_.replyMs; }

  private:
    void onError(int error);
    void closeLostPort();

    LinkTimeouts timeouts_;
    bool lost_ = false;
    std::string openFailureReason_;
    std::unique_ptr<QSerialPort> port_;
    struct LineCounters;
    std::unique_ptr<LineCounters> counters_;
};

}  // namespace kavrel
