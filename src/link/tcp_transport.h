#pragma once

#include <memory>
#include <string>

#include "link/link_timeouts.h"
#include "link/transport.h"

class QEventLoop;
class QTcpSocket;
class QTimer;

namespace kavrel {

// The TCP conversation with the sensor's server. The server closing it is reported as lineLost.
// What the server sends is held up to kReadBufferBytes; beyond that the conversation's own flow
// control holds the server back. A full buffer while no exchange waits means a server that keeps
// sending on its own: it is then read and dropped at a bounded pace, so it costs little time and
// no memory, and once it stops, the next exchange finds the line clean.
class TcpTransport : public Transport {
    Q_OBJECT

  public:
    // More than any reply (2048 bytes) and the rests of a few late ones.
    static constexpr std::size_t kReadBufferBytes = 64 * 1024;

    explicit TcpTransport(const LinkTimeouts& timeouts);
    ~TcpTransport() override;

    // 0 for a port the connect can take, else the code of "InvalidParameter" (-9).
    static int checkPort(int port);
    // Drops a current conversation, then connects to host:port within the connect limit; other
    // events run meanwhile. Returns 0, or the negative code of the connect error table
    // ("UnableToEstablishConnection" -2, "TimeOutError" -11, ...).
    int open(const std::string& host, int port);
    // True while open() waits for the server.
    bool connecting() const { return connectLoop_ != nullptr; }
    // Ends a waiting open() at once (it then fails).
    void stopConnecting();

    // "host:port" of the open conversation as it was connected; empty when none is open.
    std::string peer() const;

    bool isOpen() const override;
    bool lost() const override { return lost_; }
    void write(std::span<const std::uint8_t> bytes) override;
    std::size_t bytesWaiting() override;
    std::size_t read(std::span<std::uint8_t> into) override;
    std::size_t discardWaiting() override;
    std::uint32_t lineErrors() override { return 0; }
    void close() override;
    int replyLimitMs() const override { return timeouts_.replyMs + timeouts_.tcpExtraWaitMs; }
    int readTimeoutMs() const override { return 0; }

  protected:
    bool waitOnLine(int ms) override;

  private:
    void onDisconnected();
    void abortQuietly();
    void onReadyRead();
    void dropIdleInput();
    // Reads and drops up to `limit` bytes that the system holds for the conversation and the
    // socket has not fetched; returns how many.
    std::size_t dropFromLine(std::size_t limit);
    // Bytes the system holds for the conversation that the socket has not fetched.
    std::size_t unfetched() const;
    // Takes into the pull buffer what the socket fetched, else what the system holds, as far as
    // the buffer has room.
    void pull();

    LinkTimeouts timeouts_;
    std::unique_ptr<QTcpSocket> socket_;
    QEventLoop* connectLoop_ = nullptr;
    bool lost_ = false;
    std::unique_ptr<QTimer> idleDrain_;
    std::unique_ptr<char[]> scratch_;
    std::size_t droppedIdle_ = 0;
    // Bytes an exchange took from the line and has not read yet, the oldest of all that wait:
    // the socket's own buffer is emptied into it before the system is asked. More than a reply.
    static constexpr std::size_t kPullBytes = 4096;
    std::unique_ptr<std::uint8_t[]> pulled_;
    std::size_t pulledBegin_ = 0;
    std::size_t pulledEnd_ = 0;
};

}  // namespace kavrel
