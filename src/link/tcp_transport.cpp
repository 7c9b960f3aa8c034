#include "link/tcp_transport.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <string>
#include <utility>

namespace kavrel {

namespace {

// How the TCP socket's errors map to the codes whose texts the connect error table gives.
struct TcpErrorCode {
    QAbstractSocket::SocketError error;
    int code;
};
constexpr TcpErrorCode kTcpErrorCodes[] = {
    {QAbstractSocket::ConnectionRefusedError, -2},           // "UnableToEstablishConnection"
    {QAbstractSocket::HostNotFoundError, -4},                // "FailedToConnect"
    {QAbstractSocket::SocketTimeoutError, -11},              // "TimeOutError"
    {QAbstractSocket::RemoteHostClosedError, -14},           // "ConnectionClosed"
    {QAbstractSocket::SocketResourceError, -10},             // "OutOfMemory"
    {QAbstractSocket::NetworkError, -17},                    // "NetworkSubsystemNotReady"
    {QAbstractSocket::UnsupportedSocketOperationError, -9},  // "InvalidParameter"
    {QAbstractSocket::SocketAccessError, -13},               // "GeneralIOErr"
};
constexpr int kTcpOtherErrorCode = -13;  // "GeneralIOErr"
constexpr int kTcpBadPortCode = -9;      // "InvalidParameter": port outside 0..65535
constexpr int kTcpConnectTimeoutCode = -11;

// How often, and how much at most each time, a server that keeps sending while no exchange waits
// is read and dropped: some 16 MB/s, a few percent of one core, far more than a sensor sends.
constexpr int kIdleDrainIntervalMs = 20;
constexpr std::size_t kIdleDrainBytes = 256 * 1024;
constexpr std::size_t kScratchBytes = 64 * 1024;

int tcpErrorCode(QAbstractSocket::SocketError error) {
    for (const auto& entry : kTcpErrorCodes)
        if (entry.error == error) return entry.code;
    return kTcpOtherErrorCode;
}

}  // namespace

TcpTransport::TcpTransport(const LinkTimeouts& timeouts)
    : timeouts_(timeouts),
      socket_(std::make_unique<QTcpSocket>()),
      idleDrain_(std::make_unique<QTimer>()),
      scratch_(std::make_unique<char[]>(kScratchBytes)),
      pulled_(std::make_unique<std::uint8_t[]>(kPullBytes)) {
    socket_->setReadBufferSize(static_cast<qint64>(kReadBufferBytes));
    connect(socket_.get(), &QTcpSocket::disconnected, this, &TcpTransport::onDisconnected);
    connect(socket_.get(), &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    idleDrain_->setInterval(kIdleDrainIntervalMs);
    connect(idleDrain_.get(), &QTimer::timeout, this, &TcpTransport::dropIdleInput);
}

TcpTransport::~TcpTransport() {
    socket_->disconnect(this);
}

int TcpTransport::checkPort(int port) {
    return port < 0 || port > 0xFFFF ? kTcpBadPortCode : 0;
}

std::string TcpTransport::peer() const {
    if (!isOpen()) return {};
    return socket_->peerName().toStdString() + ':' + std::to_string(socket_->peerPort());
}

int TcpTransport::open(const std::string& host, int port) {
    abortQuietly();
    if (const int code = checkPort(port); code < 0) return code;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(socket_.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
    connect(socket_.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    if (socket_->state() != QAbstractSocket::ConnectedState &&
        socket_->state() != QAbstractSocket::UnconnectedState) {
        deadline.start(timeouts_.tcpConnectMs);
        connectLoop_ = &loop;
        loop.exec();
        connectLoop_ = nullptr;
    }
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        // No error reported means the attempt was still under way when the time was up.
        const int code = socket_->error() == QAbstractSocket::UnknownSocketError
                             ? kTcpConnectTimeoutCode
                             : tcpErrorCode(socket_->error());
        abortQuietly();
        return code;
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return 0;
}

void TcpTransport::stopConnecting() {
    if (connectLoop_) connectLoop_->quit();
}

bool TcpTransport::isOpen() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void TcpTransport::write(std::span<const std::uint8_t> bytes) {
    if (!isOpen()) return;
    // A request goes straight to the conversation: through the socket's write buffer it would
    // switch the buffer's notifier on and off again for every request. What the kernel does not
    // take at once (it always takes a request, short as it is) goes the buffered way.
    std::size_t sent = 0;
    if (socket_->bytesToWrite() == 0) {
        const ssize_t n = ::send(static_cast<int>(socket_->socketDescriptor()), bytes.data(),
                                 bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent = static_cast<std::size_t>(n);
    }
    if (sent == bytes.size()) return;
    const auto rest = bytes.subspan(sent);
    socket_->write(reinterpret_cast<const char*>(rest.data()), static_cast<qint64>(rest.size()));
    socket_->flush();
}

std::size_t TcpTransport::bytesWaiting() {
    pull();
    std::size_t waiting =
        pulledEnd_ - pulledBegin_ + static_cast<std::size_t>(socket_->bytesAvailable());
    // A reply longer than the pull buffer: the rest still with the system counts too.
    if (pulledEnd_ == kPullBytes) waiting += unfetched();
    return waiting;
}

std::size_t TcpTransport::unfetched() const {
    if (!isOpen()) return 0;
    int pending = 0;
    ::ioctl(static_cast<int>(socket_->socketDescriptor()), FIONREAD, &pending);
    return pending > 0 ? static_cast<std::size_t>(pending) : 0;
}

void TcpTransport::pull() {
    if (pulledBegin_ == pulledEnd_) pulledBegin_ = pulledEnd_ = 0;
    if (!isOpen() || pulledEnd_ == kPullBytes) return;
    auto* free = reinterpret_cast<char*>(pulled_.get()) + pulledEnd_;
    const std::size_t room = kPullBytes - pulledEnd_;
    // What the socket fetched on its own came before anything still with the system.
    if (socket_->bytesAvailable() > 0) {
        const qint64 n = socket_->read(free, static_cast<qint64>(room));
        if (n > 0) pulledEnd_ += static_cast<std::size_t>(n);
        return;
    }
    // One call both asks what came and takes it: a reply costs no count and read of its own.
    const ssize_t n =
        ::recv(static_cast<int>(socket_->socketDescriptor()), free, room, MSG_DONTWAIT);
    // Nothing more now, an error, or the server's end: the socket learns of the last two itself.
    if (n > 0) pulledEnd_ += static_cast<std::size_t>(n);
}

std::size_t TcpTransport::read(std::span<std::uint8_t> into) {
    std::size_t got = 0;
    while (got < into.size()) {
        if (pulledBegin_ == pulledEnd_) pull();
        const std::size_t n = std::min(into.size() - got, pulledEnd_ - pulledBegin_);
        if (n == 0) break;
        std::copy_n(pulled_.get() + pulledBegin_, n, into.data() + got);
        pulledBegin_ += n;
        got += n;
    }
    return got;
}

std::size_t TcpTransport::discardWaiting() {
    std::size_t dropped = std::exchange(droppedIdle_, 0) + (pulledEnd_ - pulledBegin_);
    pulledBegin_ = pulledEnd_ = 0;
    if (!isOpen()) return dropped;
    dropped += static_cast<std::size_t>(socket_->readAll().size());
    // Bytes the system holds and the socket has not fetched yet count as waiting too; only those
    // there now, so a server that never stops cannot keep this from returning.
    if (const std::size_t pending = unfetched(); pending > 0) dropped += dropFromLine(pending);
    return dropped;
}

std::size_t TcpTransport::dropFromLine(std::size_t limit) {
    const int fd = static_cast<int>(socket_->socketDescriptor());
    std::size_t dropped = 0;
    while (dropped < limit) {
        const ssize_t n =
            ::recv(fd, scratch_.get(), std::min(kScratchBytes, limit - dropped), MSG_DONTWAIT);
        // Nothing more now, an error, or the server's end: the socket learns of the last two
        // itself.
        if (n <= 0) break;
        dropped += static_cast<std::size_t>(n);
    }
    return dropped;
}

void TcpTransport::onReadyRead() {
    // Started during an exchange too: a buffer still full after it means the server goes on.
    if (!idleDrain_->isActive() &&
        static_cast<std::size_t>(socket_->bytesAvailable()) >= kReadBufferBytes)
        idleDrain_->start();
}

void TcpTransport::dropIdleInput() {
    if (!isOpen()) {
        idleDrain_->stop();
        return;
    }
    // An exchange that waits reads what comes itself; the next pass drops what it leaves.
    if (inWait()) return;
    const std::size_t dropped =
        static_cast<std::size_t>(socket_->readAll().size()) + dropFromLine(kIdleDrainBytes);
    droppedIdle_ += dropped;
    if (dropped == 0) idleDrain_->stop();
}

bool TcpTransport::waitOnLine(int ms) {
    if (!isOpen()) return false;
    pollfd line{static_cast<int>(socket_->socketDescriptor()), POLLIN | POLLRDHUP, 0};
    if (::poll(&line, 1, ms) <= 0) return false;
    // What came stays with the system until it is read; only the server's end or an error is
    // the socket's to learn, as its notifier would.
    if ((line.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) socket_->waitForReadyRead(0);
    return true;
}

void TcpTransport::close() {
    abortQuietly();
}

void TcpTransport::abortQuietly() {
    // Our own disconnect is no "server has closed" event: the handler is off meanwhile.
    socket_->disconnect(this);
    socket_->abort();
    connect(socket_.get(), &QTcpSocket::disconnected, this, &TcpTransport::onDisconnected);
    connect(socket_.get(), &QTcpSocket::readyRead, this, &TcpTransport::onReadyRead);
    idleDrain_->stop();
    droppedIdle_ = 0;
    pulledBegin_ = pulledEnd_ = 0;
    lost_ = false;
}

void TcpTransport::onDisconnected() {
    lost_ = true;
    emit lineLost();
}

}  // namespace kavrel
