#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/serial_device_name.h"
#include "core/protocol/link_statistics.h"
#include "core/state/app_state.h"
#include "link/line_event.h"
#include "link/link_timeouts.h"
#include "link/wire_trace.h"

namespace kavrel {

// How the link looks on screen: 0 normal (black texts, sensor commands enabled),
// 1 error (red texts, the commands that need the sensor dimmed).
enum class LinkState { Normal = 0, Error = 1 };

class SerialTransport;
class TcpTransport;
class Transport;

// Why a sensor operation was refused while another exchange still waited for its reply: the text
// of its RefusedBusy result, which the window shows on the last-command line.
inline constexpr const char* kLinkBusyText = "LINK BUSY! Please wait for the running transfer.";

// The connection to the sensor: one serial port and one TCP conversation, of which AppState's
// linkKind picks the one every exchange uses, and the request/reply transaction over it.
// Results and texts go to AppState (comOpenResult, tcpConnectResult, rxCount, rxFrame,
// lastHeader, statusText) exactly as the rest of the program expects them there. What it shows
// goes out by its six signals; it never touches a widget, so it builds and runs without one, and
// a listener takes only the signals it needs.
class Link : public QObject {
    Q_OBJECT

  public:
    // `timeouts` are the sensor's own unless a test passes shorter ones.
    explicit Link(AppState& state, LinkTimeouts timeouts = {}, QObject* parent = nullptr);
    ~Link() override;

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }

    // Which device a COM port number opens (/dev/ttyS<n-1> unless mapped).
    void setSerialDeviceMap(SerialDeviceMap map);
    const SerialDeviceMap& serialDeviceMap() const { return deviceMap_; }

    // Opens COM port `port` at the rate of `baudIndex` (other indices: 115200), 8N1, no
    // handshake; the caller shows the port number in NUMcomPortIndicator. Returns 1, or the
    // negative code of the open error table; shows the outcome in the status line and the
    // connection log. Sets comOpenResult to 1 on success.
    int OpenComPort(int port, int baudIndex);
    // The silent second open of the baud-rate change: an index outside 0..4 gives 19200; a failure
    // leaves the open error text in statusText. Returns 1 or the negative code.
    int ReopenComPort(int port, int baudIndex);
    // Discards what waits in the serial queues (nothing when the port is closed).
    void FlushComQueues();
    // Closes the serial port; comOpenResult becomes 0.
    void CloseComPort();

    // Connects to ipAddress:tcpPort (4 s limit), disconnecting a current conversation first; the
    // caller shows the busy cursor meanwhile. Returns and stores in tcpConnectResult 1 or 0; shows
    // the outcome.
    int ConnectTcp();
    // Ends the conversation; tcpConnectResult becomes 0.
    void DisconnectTcp();

    // Sends the first `count` bytes of txFrame on the link of linkKind and receives and checks
    // the reply into rxFrame/lastHeader. Returns 1 or -1 with the cause in statusText. While it
    // waits, other events run; a second Transact meanwhile is refused (-1, nothing shown,
    // statusText left to the waiting exchange): the sensor operations refuse before it with
    // RefusedBusy. On a line that went away (the server closed the conversation, the serial device
    // vanished) it fails at once with "TIMEOUT!", sending nothing; a TCP conversation the server
    // closes during the wait ends it at once with "SERVER HAS CLOSED CONNECTION!".
    int Transact(std::size_t count);
    int ReceiveHeader();
    int ReceiveData(std::size_t length);

    // True while an exchange waits for its reply, and while the connect or a pause between two
    // exchanges of one operation lets events run: sensor operations are refused then.
    bool exchangeInProgress() const { return inExchange_ || holding_; }

    // Lets `milliseconds` pass with events running (the sensor settles between two orders); the
    // link counts as busy meanwhile.
    void pause(int milliseconds);

    // Bytes that arrived on the line of linkKind outside any exchange (a reply that came too
    // late, the rest of a refused one); the next exchange throws them away.
    std::size_t unreadBytes();

    // Sets quitRequest and ends a waiting exchange at once (the main window is closing).
    void requestQuit();
    // Ends a ConnectTcp that waits for the server at once (it then fails); quitRequest stays.
    void stopConnecting();

    // True while the line of linkKind is open and has not gone away under the link.
    bool lineUp();

    // The open serial port's device path, empty when none is open.
    std::string openDevicePath() const;
    // "host:port" of the TCP conversation as it was connected, empty when none is open: the
    // address the link uses, which the connection page's fields need not show.
    std::string tcpPeer() const;

    // Writes every frame sent and received to `path`, one line each (time, direction, bytes and
    // what they say), with time-outs, line errors and a lost line on lines of their own, until
    // stopTrace or `capBytes`. Returns false when the file cannot be written. `links` says what
    // becomes of a symbolic link at the path (the program's own default file replaces it). A
    // trace that cannot be written on stops, and `onFailure` gets the file and the reason.
    bool startTrace(const std::string& path, std::size_t capBytes = kDefaultTraceCapBytes,
                    LinkAtPath links = LinkAtPath::WriteTarget,
                    std::function<void(const std::string&)> onFailure = nullptr);
    // Ends the trace; false when its last writes or its close failed (traceFailure() says why).
    bool stopTrace();
    bool tracing() const { return trace_.active(); }
    // The trace stopped or could not start because a line, its opening or its close did not
    // reach the file; the error number (0 when none is known), and the file and reason as a text.
    bool traceFailed() const { return trace_.failed(); }
    int traceFailure() const { return trace_.failure(); }
    const std::string& traceFailureText() const { return trace_.failureText(); }

    // What the exchanges since the last successful OpenComPort or ConnectTcp came to (the
    // reopen of a baud-rate change keeps counting).
    const LinkStatistics& statistics() const { return statistics_; }
    // A loop's cycle is tried again after a failed exchange.
    void countCycleRetry() { ++statistics_.cycleRetries; }
    // The link was won back after a loop lost it: the counts of before go on, one reconnect more.
    void countReconnect(const LinkStatistics& before);

  signals:
    // The status line STRINGstatus shows this text.
    void statusShown(const std::string& text);
    // Appended to the connection log TEXTBOXconnectionLog; the text carries its own line breaks
    // ("TIMEOUT!\n").
    void connectionLogAppended(const std::string& text);
    // A modal message popup: the operation goes on once the receiver returns (the user has
    // closed it).
    void messageShown(const std::string& title, const std::string& text);
    // ShowLinkState: colour of the status line and the connection log (red FF0000 for Error,
    // black for Normal) and dimming of the commands that need the sensor (dimmed for Error).
    void linkStateShown(LinkState state);
    // An exchange, the connect or a pause has ended: a command refused meanwhile may go now.
    void exchangeEnded();
    // The line went away, or a serial port did not open.
    void lineEvent(const LineEvent& event);

  private:
    enum class WaitEnd { Complete, TimedOut, Aborted, Dropped };
    // How receiving one part of the reply (header or data) ended.
    struct Reception {
        WaitEnd end = WaitEnd::Complete;
        std::uint32_t lineStatus = 0;
    };

    // The transport of linkKind: the one place that tells the two links apart.
    Transport& line();
    int openSerial(int port, std::int32_t rate);
    void onTcpLost();
    void onSerialLost();
    WaitEnd waitForBytes(Transport& line, std::size_t wanted, int limitMs);
    int exchange(Transport& on, std::size_t count);
    Reception receive(std::size_t offset, std::size_t count);
    int failWait(bool timedOut, std::uint32_t lineStatus, std::string_view part, std::size_t wanted,
                 std::size_t came);
    // A trace line for something the line did; during an exchange it follows the reply's bytes.
    void traceEvent(std::string text);

    AppState& state_;
    SerialDeviceMap deviceMap_;
    std::unique_ptr<SerialTransport> serial_;
    std::unique_ptr<TcpTransport> tcp_;
    bool inExchange_ = false;
    bool holding_ = false;      // the connect or a pause lets events run
    std::size_t received_ = 0;  // reply bytes the current exchange has read into rxFrame
    LinkStatistics statistics_;
    WireTrace trace_;
    std::vector<std::string> exchangeEvents_;
};

}  // namespace kavrel
