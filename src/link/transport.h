#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QTimer;

namespace kavrel {

// One way to the sensor: the serial port or the TCP conversation. The request/reply transaction
// sees only this, so it runs the same whichever link carries it. Opening differs by kind and
// belongs to each transport; everything an exchange needs is here.
class Transport : public QObject {
    Q_OBJECT

  public:
    Transport();
    ~Transport() override;

    // True while a request can go out: the port is open, the conversation connected.
    virtual bool isOpen() const = 0;
    // The line went away under the open link (the server closed the conversation, the serial
    // device vanished) and has not been opened again since.
    virtual bool lost() const = 0;
    // Sends the bytes at once; nothing goes out when the line is not open.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    // Bytes that have arrived and not been read.
    virtual std::size_t bytesWaiting() = 0;
    // Moves up to into.size() waiting bytes into `into` and returns how many.
    virtual std::size_t read(std::span<std::uint8_t> into) = 0;
    // Throws away what waits, so the late rest of an earlier reply cannot pass for the next one.
    // Returns how many bytes it threw away, as far as the line tells, together with those the
    // line dropped on its own since the last call (a peer that kept sending while no reply was
    // awaited).
    virtual std::size_t discardWaiting() = 0;
    // Line-error bits (kLineInputLost, kLineParity, kLineFraming) since the last call or the last
    // discardWaiting; a line without such errors reports 0.
    virtual std::uint32_t lineErrors() = 0;
    // Closes the line; our own close is never reported as lost.
    virtual void close() = 0;

    // How long a reply wait lasts, for the header and again for the data.
    virtual int replyLimitMs() const = 0;
    // How long a read still waits for bytes the reply wait gave up on (a serial port's own read
    // time-out); 0 takes what is there.
    virtual int readTimeoutMs() const = 0;

    // Sleeps until something happens (bytes arrive, the line is lost, any other event of the
    // program) or `ms` have passed. The program's events run at least every kEventGapMs, so the
    // window stays alive; in between, a line that can wait on itself first waits there for up to
    // kLineWaitMs, which spares a fast peer's every reply a pass through the whole event loop.
    void wait(int ms);

  signals:
    // The line went away under the open link.
    void lineLost();

  protected:
    // True while wait() runs, that is while an exchange waits for its reply.
    bool inWait() const { return inWait_; }

    // Sleeps on the line alone until bytes arrive or it closes (true, what came is then waiting)
    // or `ms` have passed (false). A line that cannot do this returns false at once.
    virtual bool waitOnLine(int ms);

  private:
    static constexpr int kEventGapMs = 10;
    static constexpr int kLineWaitMs = 2;

    std::unique_ptr<QTimer> deadline_;
    // Since the program's events last ran in a wait; invalid before the first.
    QElapsedTimer sinceEvents_;
    bool inWait_ = false;
};

}  // namespace kavrel
