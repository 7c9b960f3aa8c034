#include "link/serial_transport.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <QSerialPort>

#include "core/protocol/link_texts.h"
#include "core/protocol/serial_open_reason.h"

namespace kavrel {

namespace {

constexpr qint64 kSerialQueueBytes = 4096;

// How the serial port's errors map to the codes whose texts the open error table gives (the
// codes the sensor's users know from the status line).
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

int serialErrorCode(QSerialPort::SerialPortError error) {
    for (const auto& entry : kSerialErrorCodes)
        if (entry.error == error) return entry.code;
    return -1;
}

// What the user is to be told of a refused open. The port reports a device it may not open and
// one that another program holds (its lock file, or the kernel's exclusive mode) alike as a
// permission error; the device itself tells them apart.
std::string explainOpenFailure(const QSerialPort& port, const std::string& device) {
    SerialOpenFailure failure = SerialOpenFailure::Other;
    if (port.error() == QSerialPort::DeviceNotFoundError)
        failure = SerialOpenFailure::NoSuchDevice;
    else if (port.error() == QSerialPort::PermissionError)
        failure = refusedOpenFailure(device);
    return serialOpenReason(device, failure, inspectSerialDevice(device),
                            port.errorString().toStdString());
}

// Reads the kernel's line-error counters; a pseudo-terminal has none (ENOTTY) and reads as 0.
bool readLineCounters(int fd, serial_icounter_struct& counters) {
    counters = {};
    return fd >= 0 && ::ioctl(fd, TIOCGICOUNT, &counters) == 0;
}

}  // namespace

// The kernel's error counters of the open serial line, as last read.
struct SerialTransport::LineCounters {
    int frame = 0, overrun = 0, parity = 0, bufOverrun = 0;
};

SerialTransport::SerialTransport(const LinkTimeouts& timeouts)
    : timeouts_(timeouts),
      port_(std::make_unique<QSerialPort>()),
      counters_(std::make_unique<LineCounters>()) {
    connect(port_.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(error); });
}

SerialTransport::~SerialTransport() {
    port_->disconnect(this);
}

int SerialTransport::open(const std::string& device, std::int32_t rate) {
    close();
    lost_ = false;
    port_->setPortName(QString::fromStdString(device));
    port_->setBaudRate(rate);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setReadBufferSize(kSerialQueueBytes);
    if (!port_->open(QIODevice::ReadWrite)) {
        const int code = serialErrorCode(port_->error());
        openFailureReason_ = explainOpenFailure(*port_, device);
        port_->clearError();
        return code;
    }
    openFailureReason_.clear();
    discardWaiting();
    return 1;
}

std::string SerialTransport::devicePath() const {
    return port_->isOpen() ? port_->portName().toStdString() : std::string();
}

bool SerialTransport::isOpen() const {
    return port_->isOpen();
}

void SerialTransport::write(std::span<const std::uint8_t> bytes) {
    if (!port_->isOpen()) return;
    port_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    port_->flush();
}

std::size_t SerialTransport::bytesWaiting() {
    return port_->isOpen() ? static_cast<std::size_t>(port_->bytesAvailable()) : 0;
}

std::size_t SerialTransport::read(std::span<std::uint8_t> into) {
    if (!port_->isOpen()) return 0;
    const qint64 n =
        port_->read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t SerialTransport::discardWaiting() {
    if (!port_->isOpen()) return 0;
    // What the port holds is read, not only cleared: a read lets the port fetch from the line
    // again after a peer that kept sending had filled it, which clearing alone does not.
    std::size_t dropped = static_cast<std::size_t>(port_->readAll().size());
    int queued = 0;
    if (::ioctl(static_cast<int>(port_->handle()), FIONREAD, &queued) == 0 && queued > 0)
        dropped += static_cast<std::size_t>(queued);
    port_->clear(QSerialPort::AllDirections);
    dropped += static_cast<std::size_t>(port_->readAll().size());
    lineErrors();
    return dropped;
}

std::uint32_t SerialTransport::lineErrors() {
    serial_icounter_struct now{};
    if (!port_->isOpen() || !readLineCounters(static_cast<int>(port_->handle()), now)) return 0;
    std::uint32_t bits = 0;
    if (now.overrun != counters_->overrun || now.buf_overrun != counters_->bufOverrun)
        bits |= kLineInputLost;
    if (now.parity != counters_->parity) bits |= kLineParity;
    if (now.frame != counters_->frame) bits |= kLineFraming;
    *counters_ = {now.frame, now.overrun, now.parity, now.buf_overrun};
    return bits;
}

void SerialTransport::close() {
    if (port_->isOpen()) port_->close();
}

void SerialTransport::onError(int error) {
    // A vanished device fails every read and write; the port reports it again on every pass of
    // the event loop until it is closed.
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                      error == QSerialPort::WriteError;
    if (!gone || lost_ || !port_->isOpen()) return;
    lost_ = true;
    // Closed from the event loop, not from inside the port's own notification.
    QMetaObject::invokeMethod(this, &SerialTransport::closeLostPort, Qt::QueuedConnection);
    emit lineLost();
}

void SerialTransport::closeLostPort() {
    if (lost_) close();
}

}  // namespace kavrel
