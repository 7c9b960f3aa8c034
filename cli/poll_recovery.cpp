/*
 * Keeps a polling loop going after a failed exchange. A line that is still up gets a few plain
 * repeats first; after those, or when the line is down, the link is reconnected again and again
 * with a pause before each attempt. begin() has to succeed before the first cycle, because the
 * serial number it stores decides later whether the same sensor has answered.
 */
#include "poll_recovery.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>

#include "core/acquisition/reconnect_plan.h"
#include "link/identification.h"
#include "messages.h"

namespace kavrel::cli {

bool PollRecovery::begin() {
    if (!on_) return true;
    if (!IdentifySensor(session_.link(), SetsAfterIdentify::KeepShown).done()) return false;
    serialNumber_ = session_.state().hardwareRecord.serialNumber;
    return true;
}

bool PollRecovery::recover() {
    if (!on_ || session_.interrupted()) return false;
    Link& link = session_.link();
    if (link.lineUp() && retries_ < kCycleRetries) {
        ++retries_;
        link.countCycleRetry();
        sayStatus(cycleRetryText(retries_, session_.state().statusText));
        return true;
    }
    // The line that reconnect() brings back starts with its full number of retries.
    retries_ = 0;
    return reconnect();
}

bool PollRecovery::reconnect() {
    AppState& state = session_.state();
    Link& link = session_.link();
    for (int attempt = 1;; ++attempt) {
        if (!pause(reconnectDelayMs(attempt))) return false;
        sayStatus(reconnectingText(attempt));
        // A copy from before the attempt, so countReconnect() receives the counts as they stood
        // when the old line failed.
        const LinkStatistics before = link.statistics();
        if (!session_.connectLink(false)) {
            if (session_.interrupted()) return false;
            sayStatus(reconnectOutcomeText(attempt, ReconnectOutcome::NoLink, 0) + " (" +
                      state.statusText + ")");
            continue;
        }
        link.countReconnect(before);
        const bool identified = IdentifySensor(link, SetsAfterIdentify::KeepShown).done();
        if (session_.interrupted()) return false;
        if (!identified) {
            sayStatus(reconnectOutcomeText(attempt, ReconnectOutcome::NotIdentified, 0));
            continue;
        }
        const std::int16_t serial = state.hardwareRecord.serialNumber;
        if (serial != serialNumber_) {
            // Stored instead of said: the caller's finish(false) prints the status text as the
            // error.
            state.statusText = reconnectOutcomeText(attempt, ReconnectOutcome::OtherSensor, serial);
            session_.otherSensorAnswered();
            return false;
        }
        sayStatus(reconnectOutcomeText(attempt, ReconnectOutcome::SameSensor, serial));
        return true;
    }
}

bool PollRecovery::pause(int ms) {
    // The timer only wakes the wait; Ctrl-C wakes it through its own notifier. A timer may fire
    // a little early, so it is set again for what is left.
    const QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!session_.interrupted() && !deadline.hasExpired()) {
        // At least 1 ms, since the deadline may pass between the loop's check and this line, and
        // the remainder then reads 0.
        wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return !session_.interrupted();
}

}  // namespace kavrel::cli
