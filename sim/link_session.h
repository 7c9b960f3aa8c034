#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "sim/fault_plan.h"
#include "sim/request_assembler.h"
#include "sim/sensor_model.h"

namespace kavrel::sim {

// The line's time and the sensor's measurement pace, the same for every conversation.
struct LineClock {
    Clock::time_point start{};
    Clock::duration period{};  // zero: a measurement is taken the moment it is asked for

    double secondsAt(Clock::time_point t) const;
    // When the measurement that a run-result order arriving at `t` waits for is finished: the
    // next one the sensor completes after `t`.
    Clock::time_point nextMeasurement(Clock::time_point t) const;
};

struct SessionHooks {
    std::function<void(const ReceivedFrame&)> requestReceived;  // every complete frame
    std::function<void()> eepromWritten;
};

// One conversation with the PC over a byte stream: requests in, replies out. On a paced line a
// reply byte is handed out only once it would have left a real line at the current baud rate
// (10 bit times per byte, starting after the request itself has crossed the line). With a
// measurement period a run-result reply waits for the sensor's next finished measurement. Knows
// no file descriptors; the event loop moves the bytes and asks when to come back.
class LinkSession {
  public:
    LinkSession(SensorModel& model, FaultPlan& faults, bool paced, SessionHooks hooks,
                LineClock clock = {});

    void received(std::span<const std::uint8_t> bytes, Clock::time_point now);

    // Bytes the line may carry now; hand back how many were written with wrote().
    std::span<const std::uint8_t> writable(Clock::time_point now);
    void wrote(std::size_t count, Clock::time_point now);

    // Drops a half-received request when the line has been quiet too long.
    void expire(Clock::time_point now);
    // When the session wants to be served next; while the line is full (`writesBlocked`) only
    // the time-out of a half-received request counts.
    std::optional<Clock::time_point> nextWake(bool writesBlocked) const;

    bool disconnectRequested() const { return disconnect_; }
    // Too many replies wait to leave: stop reading until they have.
    bool backlogged() const { return queuedBytes_ > kMaxQueuedBytes; }
    void reset();

    static constexpr std::chrono::milliseconds kPartialRequestTimeout{500};
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

  private:
    struct Item {
        std::vector<std::uint8_t> bytes;
        std::size_t sent = 0;
        Clock::time_point readyAt;
        std::chrono::milliseconds pause{0};
        std::optional<Clock::time_point> release;
        bool disconnectAfter = false;
        std::optional<int> baudAfter;
    };

    Clock::duration byteTime() const;
    void promoteHead();
    void finishHead(Clock::time_point finishedAt);

    SensorModel& model_;
    FaultPlan& faults_;
    bool paced_;
    SessionHooks hooks_;
    LineClock clock_;
    RequestAssembler assembler_;
    std::deque<Item> queue_;
    std::size_t queuedBytes_ = 0;
    Clock::time_point lastInput_{};
    Clock::time_point lastCompletion_{};
    Clock::time_point wireFreeAt_{};  // paced: when the last handed-out byte left the wire
    Clock::time_point offeredStart_{};
    bool disconnect_ = false;
};

}  // namespace kavrel::sim
