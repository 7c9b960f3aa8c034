/*
 * Runs request/reply exchanges with the sensor over a serial port or a TCP conversation, and
 * opens, closes and watches both lines. Transact clears the old reply and calls exchange, which
 * sends the request; ReceiveHeader and, if data is announced, ReceiveData then collect the answer
 * through receive and waitForBytes. Events run during these waits, so inExchange_ marks a running
 * exchange and holding_ a connect or pause, and either one makes the link busy. A lost line
 * reaches onTcpLost or onSerialLost, which reset the matching open result in AppState.
 */
#include "link/link.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "core/protocol/baud_rates.h"
#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/link_texts.h"
#include "link/serial_transport.h"
#include "link/tcp_transport.h"

namespace kavrel {

namespace {

constexpr std::int32_t kDefaultOpenRate = 115200;
constexpr std::int32_t kDefaultReopenRate = 19200;
constexpr int kInvalidPortCode = -2;  // "Invalid port number": a COM number below 1

}  // namespace

Link::Link(AppState& state, LinkTimeouts timeouts, QObject* parent)
    : QObject(parent),
      state_(state),
      serial_(std::make_unique<SerialTransport>(timeouts)),
      tcp_(std::make_unique<TcpTransport>(timeouts)) {
    connect(tcp_.get(), &Transport::lineLost, this, &Link::onTcpLost);
    connect(serial_.get(), &Transport::lineLost, this, &Link::onSerialLost);
}

Link::~Link() {
    // The transports are destroyed after this body has run. Cutting the connections first keeps a
    // lineLost emitted during their teardown from calling handlers on a half-destroyed Link.
    tcp_->disconnect(this);
    serial_->disconnect(this);
}

Transport& Link::line() {
    if (state_.linkKind == LinkKind::Rs232) return *serial_;
    return *tcp_;
}

void Link::setSerialDeviceMap(SerialDeviceMap map) {
    deviceMap_ = std::move(map);
}

std::string Link::openDevicePath() const {
    return serial_->devicePath();
}

std::string Link::tcpPeer() const {
    return tcp_->peer();
}

int Link::openSerial(int port, std::int32_t rate) {
    // Closed before the number is checked, so even an invalid port number ends the use of the
    // former port.
    serial_->close();
    if (port < 1) return kInvalidPortCode;
    return serial_->open(serialDeviceName(port, deviceMap_), rate);
}

int Link::OpenComPort(int port, int baudIndex) {
    const int result = openSerial(port, baudRateOf(baudIndex, kDefaultOpenRate));
    if (result == 1) {
        state_.statusText = "RS232 open-com-port: successful!";
        state_.comOpenResult = 1;
        statistics_ = {};
    } else {
        state_.statusText = std::string(OpenErrorText(result));
    }
    traceEvent(state_.statusText);
    emit statusShown(state_.statusText);
    emit connectionLogAppended(state_.statusText + "\n");
    // With a number below 1 no device was tried, so there is no reason that belongs to this call.
    if (result != 1 && port >= 1 && !serial_->openFailureReason().empty())
        emit lineEvent({LineEvent::Kind::SerialNotOpened, LinkKind::Rs232, port,
                        serial_->openFailureReason()});
    return result;
}

int Link::ReopenComPort(int port, int baudIndex) {
    const int result = openSerial(port, baudRateOf(baudIndex, kDefaultReopenRate));
    if (result == 1)
        state_.comOpenResult = 1;
    else
        state_.statusText = std::string(OpenErrorText(result));
    traceEvent(result == 1 ? "serial port opened again" : std::string(OpenErrorText(result)));
    return result;
}

void Link::FlushComQueues() {
    serial_->discardWaiting();
}

void Link::CloseComPort() {
    serial_->close();
    state_.comOpenResult = 0;
}

int Link::ConnectTcp() {
    if (tcp_->connecting()) {
        // Asked again while the first attempt still waits: that attempt decides, and shows its
        // own outcome.
        return state_.tcpConnectResult;
    }
    if (state_.tcpConnectResult > 0) DisconnectTcp();
    tcp_->close();

    // A port number that fails this check never enters the connect wait, so the link does not turn
    // busy and exchangeEnded is not emitted.
    int code = TcpTransport::checkPort(state_.tcpPort);
    if (code == 0) {
        // The connect lets events run; the flag makes operations started from them refuse. It is
        // lowered before exchangeEnded, so a receiver of that signal finds the link free.
        holding_ = true;
        code = tcp_->open(state_.ipAddress, state_.tcpPort);
        holding_ = false;
        emit exchangeEnded();
    }

    if (code < 0) {
        state_.statusText = std::string(TcpErrorText(code));
        state_.tcpConnectResult = 0;
    } else {
        state_.statusText = "TCP-server-connect successful!";
        state_.tcpConnectResult = 1;
        statistics_ = {};
    }
    traceEvent(state_.statusText);
    emit statusShown(state_.statusText);
    emit connectionLogAppended(state_.statusText + "\n");
    return state_.tcpConnectResult;
}

void Link::DisconnectTcp() {
    tcp_->close();
    state_.tcpConnectResult = 0;
}

// The text is set here because receive returns Dropped without writing one, and the failed
// exchange then reports this as its cause.
void Link::onTcpLost() {
    state_.statusText = "SERVER HAS CLOSED CONNECTION!";
    state_.tcpConnectResult = 0;
    traceEvent(state_.statusText);
    emit lineEvent({LineEvent::Kind::Lost, LinkKind::Tcp, state_.tcpPort, state_.statusText});
}

void Link::onSerialLost() {
    // A serial line has no word of its own for this; a waiting exchange ends as it would have
    // after its time-out, only at once.
    if (inExchange_) state_.statusText = "TIMEOUT!";
    state_.comOpenResult = 0;
    const std::string said = "serial device lost; the port is closed";
    traceEvent(said);
    emit lineEvent({LineEvent::Kind::Lost, LinkKind::Rs232, state_.comPort, said});
}

void Link::requestQuit() {
    // A wait returns after every event it handles, so it sees the flag at once; the connect
    // wait runs a loop of its own.
    state_.quitRequest = 1;
    tcp_->stopConnecting();
}

void Link::stopConnecting() {
    tcp_->stopConnecting();
}

bool Link::lineUp() {
    Transport& on = line();
    // A transport can still count as open after its line was lost, so both are asked.
    return on.isOpen() && !on.lost();
}

// A successful open has cleared statistics_, so the caller passes the counts it saved before that.
// They are added to, not put in place of, what the new connection has counted since.
void Link::countReconnect(const LinkStatistics& before) {
    statistics_ += before;
    ++statistics_.reconnects;
}

bool Link::startTrace(const std::string& path, std::size_t capBytes, LinkAtPath links,
                      std::function<void(const std::string&)> onFailure) {
    // In place before start runs. Passing no callback also removes the one of an earlier trace.
    trace_.onFailure(std::move(onFailure));
    return trace_.start(path, capBytes, links);
}

bool Link::stopTrace() {
    return trace_.stop();
}

void Link::traceEvent(std::string text) {
    if (inExchange_)
        exchangeEvents_.push_back(std::move(text));
    else
        trace_.event(text);
}

std::size_t Link::unreadBytes() {
    return line().bytesWaiting();
}

// The order of the tests decides: quitting beats a complete reply, and a complete reply beats a
// lost line, so bytes that all arrived before the line dropped are still accepted. The time limit
// comes last.
Link::WaitEnd Link::waitForBytes(Transport& on, std::size_t wanted, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::size_t waiting = on.bytesWaiting();
        // received_ holds what earlier parts already read, so the count runs on from header to
        // data: 12 bytes read and 5 waiting give 17.
        state_.rxCount = static_cast<std::uint32_t>(received_ + waiting);
        if (state_.quitRequest == 1) return WaitEnd::Aborted;
        if (waiting >= wanted) return WaitEnd::Complete;
        if (on.lost()) return WaitEnd::Dropped;
        // The limit covers the whole wait and does not restart with each event: of 500 ms, 300
        // remain after 200 have passed.
        const qint64 remaining = limitMs - clock.elapsed();
        if (remaining <= 0) return WaitEnd::TimedOut;
        on.wait(static_cast<int>(remaining));
    }
}

int Link::Transact(std::size_t count) {
    // statusText belongs to the waiting exchange, whose operation may still add to it.
    if (inExchange_) return -1;
    Transport& on = line();
    // Leftover bytes would otherwise be taken for the start of this reply's header.
    if (const std::size_t stale = on.discardWaiting(); stale > 0) {
        statistics_.countUnexpectedBytes(stale);
        trace_.event(std::to_string(stale) + " bytes that came after their exchange thrown away");
    }
    statistics_.countExchange();
    // The count becomes the length of a span over txFrame, so it is capped at the buffer size.
    count = std::min(count, kFrameBufferSize);
    state_.rxFrame.fill(0);
    state_.rxCount = 0;
    received_ = 0;
    if (on.lost()) {
        // Nothing can go out or come back: no reason to wait out the time limit.
        state_.statusText = "TIMEOUT!";
        trace_.event("nothing sent, the line is gone: TIMEOUT!");
        return -1;
    }

    exchangeEvents_.clear();
    const int result = exchange(on, count);
    // Runs for failed exchanges as well, so the trace also shows the bytes of an incomplete reply.
    if (received_ > 0)
        trace_.frame(TraceMark::Received, std::span(state_.rxFrame).first(received_));
    for (const std::string& text : exchangeEvents_) trace_.event(text);
    exchangeEvents_.clear();
    emit exchangeEnded();
    return result;
}

// requestQuit does not shorten the pause; the next waitForBytes sees the flag and ends at once.
void Link::pause(int milliseconds) {
    holding_ = true;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    holding_ = false;
    emit exchangeEnded();
}

int Link::exchange(Transport& on, std::size_t count) {
    inExchange_ = true;
    // Lowers inExchange_ on every way out, so the link is free again by the time Transact emits
    // exchangeEnded.
    struct ExchangeEnd {
        bool& flag;
        ~ExchangeEnd() { flag = false; }
    } end{inExchange_};
    const auto request = std::span<const std::uint8_t>(state_.txFrame.data(), count);
    on.write(request);
    trace_.frame(TraceMark::Sent, request);

    const int header = ReceiveHeader();
    // A header that failed its checks, or one announcing no data, ends the exchange with the
    // header's own result.
    if (header == 1 && state_.lastHeader.dataLength != 0)
        return ReceiveData(state_.lastHeader.dataLength);
    return header;
}

// Waits for one part of the reply and reads it into rxFrame at `offset`. Bytes that arrive in the
// second, shorter wait are kept, but the end stays TimedOut, so the part still fails.
Link::Reception Link::receive(std::size_t offset, std::size_t count) {
    Transport& on = line();
    Reception got{waitForBytes(on, count, on.replyLimitMs())};
    // Leaves without reading: received_ does not change, and what arrived stays in the transport.
    if (got.end == WaitEnd::Aborted) {
        traceEvent("wait ended: the program is closing");
        return got;
    }
    if (got.end != WaitEnd::Dropped) {
        got.lineStatus = on.lineErrors();
        // A port whose own reads wait gives bytes that are still on their way one more chance.
        if (got.end == WaitEnd::TimedOut && on.isOpen() && on.readTimeoutMs() > 0 &&
            on.bytesWaiting() < count &&
            waitForBytes(on, count, on.readTimeoutMs()) == WaitEnd::Aborted) {
            traceEvent("wait ended: the program is closing");
            got.end = WaitEnd::Aborted;
            return got;
        }
    }
    // What came before a line went away is kept, as any incomplete reply is.
    received_ += on.read(std::span<std::uint8_t>(state_.rxFrame).subspan(offset, count));
    return got;
}

int Link::failWait(bool timedOut, std::uint32_t lineStatus, std::string_view part,
                   std::size_t wanted, std::size_t came) {
    statistics_.countFailedWait(timedOut, lineStatus);
    // Without a time-out the line errors are appended to the text already in statusText, whereas
    // the trace text below starts afresh.
    if (timedOut) state_.statusText = "TIMEOUT!";
    AppendLineErrors(state_.statusText, lineStatus);
    std::string what = timedOut ? "TIMEOUT!" : "line errors:";
    AppendLineErrors(what, lineStatus);
    traceEvent(what + " waiting for the " + std::string(part) + ", " + std::to_string(came) +
               " of " + std::to_string(wanted) + " bytes came");
    return -1;
}

int Link::ReceiveHeader() {
    const Reception got = receive(0, kHeaderSize);
    // Not counted as a failed wait: for a lost line the handler supplies the text, and a closing
    // program needs none.
    if (got.end == WaitEnd::Aborted || got.end == WaitEnd::Dropped) return -1;
    // Line errors fail the part even when all its bytes arrived.
    if (got.end == WaitEnd::TimedOut || got.lineStatus > 0)
        return failWait(got.end == WaitEnd::TimedOut, got.lineStatus, "header", kHeaderSize,
                        received_);

    const auto bytes =
        std::span<const std::uint8_t, kHeaderSize>(state_.rxFrame.data(), kHeaderSize);
    if (CheckHeader(bytes) != HeaderCheck::Valid) {
        statistics_.countBadHeader();
        state_.statusText = "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!";
        return -1;
    }
    const FrameHeader reply = ParseHeader(bytes);
    // Stored before the error test, so lastHeader describes an error reply too.
    state_.lastHeader.order = reply.order;
    state_.lastHeader.argument = reply.argument;
    state_.lastHeader.dataLength = reply.dataLength;
    state_.lastHeader.dataCrc = reply.dataCrc;
    if (IsErrorReply(reply)) {
        statistics_.countErrorReply();
        // An argument without a text of its own leaves statusText unchanged, yet the exchange
        // still fails.
        if (const auto text = ErrorReplyText(reply.argument))
            state_.statusText = std::string(*text);
        return -1;
    }
    return 1;
}

int Link::ReceiveData(std::size_t length) {
    // Has to come before receive, which uses the length for a subspan of rxFrame that is not
    // bounds-checked. It counts as a bad header because the length came from there.
    if (length > kMaxFrameData) {
        statistics_.countBadHeader();
        state_.statusText = "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!";
        return -1;
    }
    const Reception got = receive(kHeaderSize, length);
    if (got.end == WaitEnd::Aborted || got.end == WaitEnd::Dropped) return -1;
    // received_ includes the header, which is taken off for the trace: kHeaderSize + 5 bytes read
    // are reported as 5.
    if (got.end == WaitEnd::TimedOut || got.lineStatus > 0)
        return failWait(got.end == WaitEnd::TimedOut, got.lineStatus, "data", length,
                        received_ - kHeaderSize);

    // The checksum runs over the data block alone, starting behind the header that carried the
    // expected value.
    if (Crc8(state_.rxFrame.data(), kHeaderSize, length) != state_.lastHeader.dataCrc) {
        statistics_.countBadData();
        state_.statusText = "ATTENTION! RECEIVED DATA FRAME IS INCORRECT!";
        return -1;
    }
    return 1;
}

}  // namespace kavrel
