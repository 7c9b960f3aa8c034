/*
 * Turns incoming bytes into requests and their replies into a queue of timed items. received
 * passes each complete frame through model and faults and queues the segments; writable offers
 * bytes of the head item, wrote records how many were taken, and finishHead retires the item and
 * starts the next. The head has a release time whenever the queue is not empty; those behind it
 * get theirs on moving up, because it depends on when the item before them finished.
 */
#include "sim/link_session.h"

#include <algorithm>

#include "core/protocol/orders.h"

namespace kavrel::sim {
namespace {

// Paced lines hand out bytes in steps of at least this, so the loop does not wake per byte.
constexpr Clock::duration kPacingStep = std::chrono::milliseconds{1};

}  // namespace

double LineClock::secondsAt(Clock::time_point t) const {
    return std::chrono::duration<double>(t - start).count();
}

// With a period of 10 ms, a request 25 ms after the start waits until 30 ms, and one at exactly 30
// ms until 40 ms.
Clock::time_point LineClock::nextMeasurement(Clock::time_point t) const {
    if (period <= Clock::duration::zero()) return t;
    const auto since = std::max(Clock::duration::zero(), t - start);
    return start + (since / period + 1) * period;
}

LinkSession::LinkSession(SensorModel& model, FaultPlan& faults, bool paced, SessionHooks hooks,
                         LineClock clock)
    : model_(model), faults_(faults), paced_(paced), hooks_(std::move(hooks)), clock_(clock) {}

// Ten bits per byte: a rate of 9600 gives 1041666 ns. The rate is read on each call, so a baud
// change counts from the next byte on.
Clock::duration LinkSession::byteTime() const {
    if (!paced_) return Clock::duration::zero();
    const int rate = kBaudRates[static_cast<std::size_t>(model_.baudIndex())];
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds{10'000'000'000LL / rate});
}

void LinkSession::received(std::span<const std::uint8_t> bytes, Clock::time_point now) {
    lastInput_ = now;
    for (ReceivedFrame& frame : assembler_.feed(bytes)) {
        if (hooks_.requestReceived) hooks_.requestReceived(frame);
        // The request has crossed the line when its last byte has.
        const auto arrived = now + byteTime() * static_cast<long>(frame.bytes.size());
        auto readyAt = arrived;
        Reply reply;
        if (!frame.dataValid) {
            // The header came through, so the sensor knows a request was garbled on the way.
            reply.frame = errorReplyFrame(kErrorGarbledRequest);
        } else {
            if (frame.header.order == ORDER_RUN_RESULT) readyAt = clock_.nextMeasurement(arrived);
            const bool storeDifferent = faults_.storeDifferentNow(frame.header.order);
            // The model answers at once, but for the time at which the reply becomes ready.
            reply = model_.handle(frame.header, frame.data(), storeDifferent,
                                  clock_.secondsAt(readyAt));
            if (reply.eepromWritten && hooks_.eepromWritten) hooks_.eepromWritten();
        }
        Delivery delivery = faults_.shape(std::move(reply.frame));

        if (delivery.segments.empty()) {
            // Nothing to send; a baud change still takes effect once the line is quiet.
            if (reply.baudIndexAfterReply) model_.setBaudIndex(*reply.baudIndexAfterReply);
            continue;
        }
        for (std::size_t i = 0; i < delivery.segments.size(); ++i) {
            Item item;
            item.bytes = std::move(delivery.segments[i].bytes);
            item.readyAt = readyAt;
            item.pause = delivery.segments[i].pauseBefore;
            // Disconnect and baud change belong to the last segment, so the whole reply leaves
            // first and at the old rate.
            if (i + 1 == delivery.segments.size()) {
                item.disconnectAfter = delivery.disconnectAfter;
                item.baudAfter = reply.baudIndexAfterReply;
            }
            queuedBytes_ += item.bytes.size();
            queue_.push_back(std::move(item));
        }
        promoteHead();
    }
}

void LinkSession::promoteHead() {
    if (queue_.empty() || queue_.front().release) return;
    Item& head = queue_.front();
    // A reply ready at 100 ms behind one finished at 104 ms, with a pause of 2 ms, is released at
    // 106 ms.
    head.release = std::max(head.readyAt, lastCompletion_) + head.pause;
}

std::span<const std::uint8_t> LinkSession::writable(Clock::time_point now) {
    while (!queue_.empty() && queue_.front().sent == queue_.front().bytes.size()) finishHead(now);
    if (queue_.empty() || disconnect_) return {};
    Item& head = queue_.front();
    if (now < *head.release) return {};
    const std::span<const std::uint8_t> rest =
        std::span<const std::uint8_t>(head.bytes).subspan(head.sent);
    if (!paced_) return rest;

    offeredStart_ = std::max(wireFreeAt_, *head.release);
    if (now < offeredStart_) return {};
    // Only whole byte times count: at 1 ms per byte, 3.5 ms after offeredStart_, three bytes are
    // due.
    const auto due = static_cast<std::size_t>((now - offeredStart_) / byteTime());
    return rest.first(std::min(due, rest.size()));
}

void LinkSession::wrote(std::size_t count, Clock::time_point now) {
    if (queue_.empty() || count == 0) return;
    Item& head = queue_.front();
    head.sent += count;
    queuedBytes_ -= count;
    // Counts from the offered start, not from now, so a late wake-up costs no line time; in a case
    // with 3.5 ms gone and three bytes written, the half millisecond counts towards the fourth.
    // This relies on writable having been called just before.
    if (paced_) wireFreeAt_ = offeredStart_ + byteTime() * static_cast<long>(count);
    if (head.sent == head.bytes.size()) finishHead(paced_ ? wireFreeAt_ : now);
}

void LinkSession::finishHead(Clock::time_point finishedAt) {
    Item& head = queue_.front();
    // Must precede promoteHead and the next item's pacing, which uses the new rate.
    if (head.baudAfter) model_.setBaudIndex(*head.baudAfter);
    if (head.disconnectAfter) disconnect_ = true;
    queuedBytes_ -= head.bytes.size() - head.sent;
    lastCompletion_ = finishedAt;
    queue_.pop_front();
    if (disconnect_) {
        // The line is cut: whatever else was waiting is lost with it.
        queue_.clear();
        queuedBytes_ = 0;
    }
    promoteHead();
}

void LinkSession::expire(Clock::time_point now) {
    if (assembler_.hasPartial() && now - lastInput_ >= kPartialRequestTimeout) assembler_.reset();
}

std::optional<Clock::time_point> LinkSession::nextWake(bool writesBlocked) const {
    std::optional<Clock::time_point> wake;
    const auto consider = [&](Clock::time_point t) {
        if (!wake || t < *wake) wake = t;
    };
    if (assembler_.hasPartial()) consider(lastInput_ + kPartialRequestTimeout);
    if (!queue_.empty() && !disconnect_ && !writesBlocked) {
        // A paced line waits for the longer of one byte time and 1 ms; at 0.1 ms per byte, about
        // ten bytes gather per wake-up.
        const Item& head = queue_.front();
        if (!paced_)
            consider(*head.release);
        else
            consider(std::max(wireFreeAt_, *head.release) + std::max(byteTime(), kPacingStep));
    }
    return wake;
}

// Queued items go without finishHead, so a baud change still waiting in them is dropped.
void LinkSession::reset() {
    assembler_.reset();
    queue_.clear();
    queuedBytes_ = 0;
    disconnect_ = false;
    lastCompletion_ = {};
}

}  // namespace kavrel::sim
