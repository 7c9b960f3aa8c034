#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "link/link_effects.h"
#include "core/protocol/link_statistics.h"
#include "core/state/app_state.h"
#include "core/files/serial_device_name.h"

class QEventLoop;
class QSerialPort;
class QTcpSocket;
class QTimer;

namespace kavrel {

// Reply wait limits: RS-232 waits LINK_TIMEOUT for the header and again for the data; TCP waits
// LINK_TIMEOUT + TCP_EXTRA_WAIT. The TCP connect gives up after twice the TCP I/O time-out.
inline constexpr int kLinkTimeoutMs = 1500;
inline constexpr int kTcpExtraWaitMs = 500;
inline constexpr int kTcpIoTimeoutMs = 2000;
inline constexpr int kTcpConnectTimeoutMs = 2 * kTcpIoTimeoutMs;

// Shown when a sensor operation is asked for while another exchange still waits for its reply.
inline constexpr const char* kLinkBusyText = "LINK BUSY! Please wait for the running transfer.";

// The connection to the sensor: one serial port and one TCP conversation, of which AppState's
// linkKind picks the one every exchange uses, and the request/reply transaction over it.
// Results and texts go to AppState (comOpenResult, tcpConnectResult, rxCount, rxFrame,
// lastHeader, statusText) exactly as the rest of the program expects them there.
class Link : public QObject {
    Q_OBJECT

  public:
    Link(AppState& state, LinkEffects& effects, QObject* parent = nullptr);
    ~Link() override;

    AppState& state() { return state_; }
    const AppState& state() const { return state_; }
    LinkEffects& effects() { return effects_; }

    // Which device a COM port number opens (/dev/ttyS<n-1> unless mapped).
    void setSerialDeviceMap(SerialDeviceMap map);
    const SerialDeviceMap& serialDeviceMap() const { return deviceMap_; }

    // Opens COM port `port` at the rate of `baudIndex` (other indices: 115200), 8N1, no
    // handshake. Returns 1, or the negative code of the open error table; shows the outcome in the
    // status line and the connection log. Sets comOpenResult to 1 on success.
    int OpenComPort(int port, int baudIndex);
    // The silent second open of the baud-rate change: an index outside 0..4 gives 19200; a failure
    // leaves the open error text in statusText. Returns 1 or the negative code.
    int ReopenComPort(int port, int baudIndex);
    // Discards what waits in the serial queues (nothing when the port is closed).
    void FlushComQueues();
    // Closes the serial port; comOpenResult becomes 0.
    void CloseComPort();

    // Connects to ipAddress:tcpPort (4 s limit, busy cursor meanwhile), disconnecting a current
    // conversation first. Returns and stores in tcpConnectResult 1 or 0; shows the outcome.
    int ConnectTcp();
    // Ends the conversation; tcpConnectResult becomes 0.
    void DisconnectTcp();

    // Sends the first `count` bytes of txFrame on the link of linkKind and receives and checks
    // the reply into rxFrame/lastHeader. Returns 1 or -1 with the cause in statusText. While it
    // waits, other events run; a second Transact meanwhile is refused with kLinkBusyText.
    int Transact(std::size_t count);
    int ReceiveHeader();
    int ReceiveData(std::size_t length);

    // True while an exchange waits for its reply; sensor operations are refused then.
    bool exchangeInProgress() const { return inExchange_; }

    // Sets quitRequest and ends a waiting exchange at once (the main window is closing).
    void requestQuit();

    // The open serial port's device path, empty when none is open.
    std::string openDevicePath() const;

    // What the exchanges since the last successful OpenComPort or ConnectTcp came to (the
    // reopen of a baud-rate change keeps counting).
    const LinkStatistics& statistics() const { return statistics_; }

  signals:
    // The sensor's server closed the TCP conversation.
    void tcpDisconnected();

  private:
    enum class WaitEnd { Complete, TimedOut, Aborted, Dropped };

    int openSerial(int port, std::int32_t rate);
    void onTcpReadyRead();
    void onTcpDisconnected();
    std::uint32_t serialBytesWaiting() const;
    WaitEnd waitForBytes(std::uint32_t wanted, int limitMs);
    bool readSerial(std::size_t offset, std::uint32_t count, WaitEnd end);
    int failWait(bool timedOut, std::uint32_t lineStatus);
    void discardStaleTcpBytes();
    std::uint32_t lineErrorsSinceLastCheck();

    AppState& state_;
    LinkEffects& effects_;
    SerialDeviceMap deviceMap_;
    std::unique_ptr<QSerialPort> serial_;
    std::unique_ptr<QTcpSocket> tcp_;
    QEventLoop* connectLoop_ = nullptr;
    bool inExchange_ = false;
    bool droppedInExchange_ = false;
    struct LineCounters;
    std::unique_ptr<LineCounters> counters_;
    std::unique_ptr<QTimer> replyDeadline_;
    LinkStatistics statistics_;
};

}  // namespace kavrel
