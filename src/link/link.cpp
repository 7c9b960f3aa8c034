#include "link/link.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "core/protocol/baud_rates.h"
#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/link_texts.h"

namespace kavrel {

namespace {

constexpr std::int32_t kDefaultOpenRate = 115200;
constexpr std::int32_t kDefaultReopenRate = 19200;
constexpr qint64 kSerialQueueBytes = 4096;

// How the serial port's and the TCP socket's errors map to the codes whose texts the open and
// connect error tables give (the codes the sensor's users know from the status line).
struct SerialErrorCode {
    QSerialPort::SerialPortError error;
    int code;
};
constexpr SerialErrorCode kSerialErrorCodes[] = {
    {QSerialPort::DeviceNotFoundError, -6},         // "No serial port found"
    {QSerialPort::PermissionError, -7},             // "Cannot open port" (also: in use)
    {QSerialPort::OpenError, -7},                   // "Cannot open port"
    {QSerialPort::NotOpenError, -3},                // "Port is not open"
    {QSerialPort::UnsupportedOperationError, -13},  // "Invalid parameter" (rate, line settings)
    {QSerialPort::TimeoutError, -99},               // "Timeout"
    {QSerialPort::WriteError, -4},                  // "Unknown I/0 error"
    {QSerialPort::ReadError, -4},                   // "Unknown I/0 error"
    {QSerialPort::ResourceError, -4},               // "Unknown I/0 error" (adapter unplugged)
    {QSerialPort::UnknownError, -1},                // "Unknown system error"
};
constexpr int kInvalidPortCode = -2;  // "Invalid port number": a COM number below 1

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

int serialErrorCode(QSerialPort::SerialPortError error) {
    for (const auto& entry : kSerialErrorCodes)
        if (entry.error == error) return entry.code;
    return -1;
}

int tcpErrorCode(QAbstractSocket::SocketError error) {
    for (const auto& entry : kTcpErrorCodes)
        if (entry.error == error) return entry.code;
    return kTcpOtherErrorCode;
}

}  // namespace

// The kernel's error counters of the open serial line, as last read.
struct Link::LineCounters {
    int frame = 0, overrun = 0, parity = 0, bufOverrun = 0;
};

namespace {

// Reads the kernel's line-error counters; a pseudo-terminal has none (ENOTTY) and reads as 0.
bool readLineCounters(int fd, serial_icounter_struct& counters) {
    counters = {};
    return fd >= 0 && ::ioctl(fd, TIOCGICOUNT, &counters) == 0;
}

}  // namespace

Link::Link(AppState& state, LinkEffects& effects, QObject* parent)
    : QObject(parent),
      state_(state),
      effects_(effects),
      serial_(std::make_unique<QSerialPort>()),
      tcp_(std::make_unique<QTcpSocket>()),
      counters_(std::make_unique<LineCounters>()),
      replyDeadline_(std::make_unique<QTimer>()) {
    // The deadline only has to wake the wait; the wait itself reads the clock.
    replyDeadline_->setSingleShot(true);
    replyDeadline_->setTimerType(Qt::PreciseTimer);
    connect(tcp_.get(), &QTcpSocket::readyRead, this, &Link::onTcpReadyRead);
    connect(tcp_.get(), &QTcpSocket::disconnected, this, &Link::onTcpDisconnected);
}

Link::~Link() {
    tcp_->disconnect(this);
    serial_->disconnect(this);
}

void Link::setSerialDeviceMap(SerialDeviceMap map) {
    deviceMap_ = std::move(map);
}

std::string Link::openDevicePath() const {
    return serial_->isOpen() ? serial_->portName().toStdString() : std::string();
}

int Link::openSerial(int port, std::int32_t rate) {
    if (serial_->isOpen()) serial_->close();
    if (port < 1) return kInvalidPortCode;
    serial_->setPortName(QString::fromStdString(serialDeviceName(port, deviceMap_)));
    serial_->setBaudRate(rate);
    serial_->setDataBits(QSerialPort::Data8);
    serial_->setParity(QSerialPort::NoParity);
    serial_->setStopBits(QSerialPort::OneStop);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    serial_->setReadBufferSize(kSerialQueueBytes);
    if (!serial_->open(QIODevice::ReadWrite)) {
        const int code = serialErrorCode(serial_->error());
        serial_->clearError();
        return code;
    }
    FlushComQueues();
    return 1;
}

int Link::OpenComPort(int port, int baudIndex) {
    effects_.showComPort(port, serialDeviceName(port, deviceMap_));
    const int result = openSerial(port, baudRateOf(baudIndex, kDefaultOpenRate));
    if (result == 1) {
        state_.statusText = "RS232 open-com-port: successful!";
        state_.comOpenResult = 1;
        statistics_ = {};
    } else {
        state_.statusText = std::string(OpenErrorText(result));
    }
    effects_.showStatus(state_.statusText);
    effects_.appendConnectionLog(state_.statusText + "\n");
    return result;
}

int Link::ReopenComPort(int port, int baudIndex) {
    const int result = openSerial(port, baudRateOf(baudIndex, kDefaultReopenRate));
    if (result == 1)
        state_.comOpenResult = 1;
    else
        state_.statusText = std::string(OpenErrorText(result));
    return result;
}

void Link::FlushComQueues() {
    if (!serial_->isOpen()) return;
    serial_->clear(QSerialPort::AllDirections);
    lineErrorsSinceLastCheck();
}

void Link::CloseComPort() {
    if (serial_->isOpen()) serial_->close();
    state_.comOpenResult = 0;
}

int Link::ConnectTcp() {
    if (connectLoop_ != nullptr) {
        // Pressed again while the first attempt still waits: that attempt decides.
        state_.statusText = kLinkBusyText;
        effects_.showStatus(state_.statusText);
        return state_.tcpConnectResult;
    }
    if (state_.tcpConnectResult > 0) DisconnectTcp();
    tcp_->abort();

    int code = 0;
    if (state_.tcpPort < 0 || state_.tcpPort > 0xFFFF) {
        code = kTcpBadPortCode;
    } else {
        effects_.setBusyCursor(true);
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(tcp_.get(), &QTcpSocket::connected, &loop, &QEventLoop::quit);
        connect(tcp_.get(), &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        tcp_->connectToHost(QString::fromStdString(state_.ipAddress),
                            static_cast<quint16>(state_.tcpPort));
        if (tcp_->state() != QAbstractSocket::ConnectedState &&
            tcp_->state() != QAbstractSocket::UnconnectedState) {
            deadline.start(kTcpConnectTimeoutMs);
            connectLoop_ = &loop;
            loop.exec();
            connectLoop_ = nullptr;
        }
        effects_.setBusyCursor(false);
        if (tcp_->state() != QAbstractSocket::ConnectedState) {
            // No error reported means the attempt was still under way when the time was up.
            code = tcp_->error() == QAbstractSocket::UnknownSocketError
                       ? kTcpConnectTimeoutCode
                       : tcpErrorCode(tcp_->error());
            tcp_->abort();
        }
    }

    if (code < 0) {
        state_.statusText = std::string(TcpErrorText(code));
        state_.tcpConnectResult = 0;
    } else {
        tcp_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        state_.statusText = "TCP-server-connect successful!";
        state_.tcpConnectResult = 1;
        statistics_ = {};
    }
    effects_.showStatus(state_.statusText);
    effects_.appendConnectionLog(state_.statusText + "\n");
    return state_.tcpConnectResult;
}

void Link::DisconnectTcp() {
    // Our own disconnect is no "server has closed" event: the handlers are off meanwhile.
    tcp_->disconnect(this);
    tcp_->abort();
    connect(tcp_.get(), &QTcpSocket::readyRead, this, &Link::onTcpReadyRead);
    connect(tcp_.get(), &QTcpSocket::disconnected, this, &Link::onTcpDisconnected);
    state_.tcpConnectResult = 0;
}

void Link::onTcpReadyRead() {
    // Reply bytes pile up in rxFrame only while an exchange waits for them; anything else is
    // stale and discarded when the next exchange starts.
    if (!inExchange_) return;
    const std::uint32_t room = static_cast<std::uint32_t>(kFrameBufferSize) - state_.rxCount;
    if (room > 0) {
        const qint64 n =
            tcp_->read(reinterpret_cast<char*>(state_.rxFrame.data()) + state_.rxCount, room);
        if (n > 0) state_.rxCount += static_cast<std::uint32_t>(n);
    }
}

void Link::onTcpDisconnected() {
    if (inExchange_) droppedInExchange_ = true;
    state_.statusText = "SERVER HAS CLOSED CONNECTION!";
    state_.tcpConnectResult = 0;
    emit tcpDisconnected();
}

void Link::requestQuit() {
    // A wait returns after every event it handles, so it sees the flag at once; the connect
    // wait runs a loop of its own.
    state_.quitRequest = 1;
    if (connectLoop_) connectLoop_->quit();
}

std::uint32_t Link::serialBytesWaiting() const {
    if (state_.comOpenResult <= 0 || !serial_->isOpen()) return 0;
    return static_cast<std::uint32_t>(serial_->bytesAvailable());
}

std::uint32_t Link::lineErrorsSinceLastCheck() {
    serial_icounter_struct now{};
    if (!serial_->isOpen() || !readLineCounters(static_cast<int>(serial_->handle()), now)) return 0;
    std::uint32_t bits = 0;
    if (now.overrun != counters_->overrun || now.buf_overrun != counters_->bufOverrun)
        bits |= kLineInputLost;
    if (now.parity != counters_->parity) bits |= kLineParity;
    if (now.frame != counters_->frame) bits |= kLineFraming;
    *counters_ = {now.frame, now.overrun, now.parity, now.buf_overrun};
    return bits;
}

Link::WaitEnd Link::waitForBytes(std::uint32_t wanted, int limitMs) {
    struct StopDeadline {
        QTimer& timer;
        ~StopDeadline() { timer.stop(); }
    } stopDeadline{*replyDeadline_};
    const bool serial = state_.linkKind == LinkKind::Rs232;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (serial) state_.rxCount = serialBytesWaiting();
        if (state_.quitRequest == 1) return WaitEnd::Aborted;
        if (state_.rxCount >= wanted) return WaitEnd::Complete;
        if (!serial && droppedInExchange_) return WaitEnd::Dropped;
        const qint64 remaining = limitMs - clock.elapsed();
        if (remaining <= 0) return WaitEnd::TimedOut;

        // Sleep until bytes arrive, the conversation drops, the window closes or time is up;
        // every event of the window runs meanwhile and ends the sleep for one more check.
        if (!replyDeadline_->isActive()) replyDeadline_->start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

int Link::Transact(std::size_t count) {
    if (inExchange_) {
        state_.statusText = kLinkBusyText;
        return -1;
    }
    if (state_.linkKind == LinkKind::Tcp) discardStaleTcpBytes();
    statistics_.countExchange();
    inExchange_ = true;
    droppedInExchange_ = false;
    struct ExchangeEnd {
        bool& flag;
        ~ExchangeEnd() { flag = false; }
    } end{inExchange_};

    count = std::min(count, kFrameBufferSize);
    state_.rxFrame.fill(0);
    const char* request = reinterpret_cast<const char*>(state_.txFrame.data());
    if (state_.linkKind == LinkKind::Rs232) {
        FlushComQueues();
        state_.rxCount = 0;
        if (state_.comOpenResult > 0 && serial_->isOpen()) {
            serial_->write(request, static_cast<qint64>(count));
            serial_->flush();
        }
    } else {
        state_.rxCount = 0;
        if (tcp_->state() == QAbstractSocket::ConnectedState) {
            tcp_->write(request, static_cast<qint64>(count));
            tcp_->flush();
        }
    }

    const int header = ReceiveHeader();
    if (header == 1 && state_.lastHeader.dataLength != 0)
        return ReceiveData(state_.lastHeader.dataLength);
    return header;
}

void Link::discardStaleTcpBytes() {
    // A reply that came after its exchange had given up must not pass for the next one's.
    if (tcp_->state() != QAbstractSocket::ConnectedState) return;
    int pending = 0;
    ::ioctl(static_cast<int>(tcp_->socketDescriptor()), FIONREAD, &pending);
    if (pending > 0) tcp_->waitForReadyRead(0);
    tcp_->readAll();
}

bool Link::readSerial(std::size_t offset, std::uint32_t count, WaitEnd end) {
    if (state_.comOpenResult <= 0 || !serial_->isOpen()) return true;
    if (end == WaitEnd::TimedOut && serialBytesWaiting() < count &&
        waitForBytes(count, kLinkTimeoutMs) == WaitEnd::Aborted)
        return false;
    const qint64 n = std::min<qint64>(serial_->bytesAvailable(), count);
    serial_->read(reinterpret_cast<char*>(state_.rxFrame.data() + offset), n);
    return true;
}

int Link::failWait(bool timedOut, std::uint32_t lineStatus) {
    statistics_.countFailedWait(timedOut, lineStatus);
    if (timedOut) state_.statusText = "TIMEOUT!";
    AppendLineErrors(state_.statusText, lineStatus);
    return -1;
}

int Link::ReceiveHeader() {
    const bool serial = state_.linkKind == LinkKind::Rs232;
    const WaitEnd end =
        waitForBytes(kHeaderSize, serial ? kLinkTimeoutMs : kLinkTimeoutMs + kTcpExtraWaitMs);
    if (end == WaitEnd::Aborted || end == WaitEnd::Dropped) return -1;
    std::uint32_t lineStatus = 0;
    if (serial) {
        lineStatus = lineErrorsSinceLastCheck();
        if (!readSerial(0, kHeaderSize, end)) return -1;
    }
    if (end == WaitEnd::TimedOut || lineStatus > 0)
        return failWait(end == WaitEnd::TimedOut, lineStatus);

    const auto bytes =
        std::span<const std::uint8_t, kHeaderSize>(state_.rxFrame.data(), kHeaderSize);
    if (CheckHeader(bytes) != HeaderCheck::Valid) {
        statistics_.countBadHeader();
        state_.statusText = "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!";
        return -1;
    }
    const FrameHeader reply = ParseHeader(bytes);
    state_.lastHeader.order = reply.order;
    state_.lastHeader.argument = reply.argument;
    state_.lastHeader.dataLength = reply.dataLength;
    state_.lastHeader.dataCrc = reply.dataCrc;
    if (IsErrorReply(reply)) {
        statistics_.countErrorReply();
        if (const auto text = ErrorReplyText(reply.argument))
            state_.statusText = std::string(*text);
        return -1;
    }
    return 1;
}

int Link::ReceiveData(std::size_t length) {
    if (length > kMaxFrameData) {
        statistics_.countBadHeader();
        state_.statusText = "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!";
        return -1;
    }
    const bool serial = state_.linkKind == LinkKind::Rs232;
    const auto wanted = static_cast<std::uint32_t>(serial ? length : length + kHeaderSize);
    const WaitEnd end =
        waitForBytes(wanted, serial ? kLinkTimeoutMs : kLinkTimeoutMs + kTcpExtraWaitMs);
    if (end == WaitEnd::Aborted || end == WaitEnd::Dropped) return -1;
    std::uint32_t lineStatus = 0;
    if (serial) {
        lineStatus = lineErrorsSinceLastCheck();
        if (!readSerial(kHeaderSize, static_cast<std::uint32_t>(length), end)) return -1;
    }
    if (end == WaitEnd::TimedOut || lineStatus > 0)
        return failWait(end == WaitEnd::TimedOut, lineStatus);

    if (Crc8(state_.rxFrame.data(), kHeaderSize, length) != state_.lastHeader.dataCrc) {
        statistics_.countBadData();
        state_.statusText = "ATTENTION! RECEIVED DATA FRAME IS INCORRECT!";
        return -1;
    }
    return 1;
}

}  // namespace kavrel
