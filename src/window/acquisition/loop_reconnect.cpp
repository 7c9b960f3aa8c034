/*
 * Brings a lost link back after a loop has ended, one timed try after another. Each try reopens
 * the serial port or the TCP connection, identifies the sensor and compares its serial number with
 * the one noted when the loop ended. A failed try arms the timer again, while an identified
 * sensor, the same or another, ends the series. The active flag marks a running series and is read
 * again after the link calls, so a cancel during them ends the try without a report.
 */
#include "window/acquisition/loop_reconnect.h"

#include <string>

#include "core/state/app_state.h"
#include "link/identification.h"
#include "link/link.h"
#include "window/busy_scope.h"
#include "window/link_view.h"
#include "window/status_line.h"

namespace kavrel {

namespace {

// A try that falls due while a command the user gave in the pause still waits for the link
// comes this much later.
constexpr int kLinkBusyRetryMs = 100;

}  // namespace

LoopReconnect::LoopReconnect(AppState& state, Link& link, LinkView& linkView, StatusLine& status)
    : state_(state), link_(link), linkView_(linkView), status_(status) {
    next_.setSingleShot(true);
    next_.callOnTimeout([this] { tryOnce(); });
}

// Switching on starts nothing by itself; switching off also ends a running series.
void LoopReconnect::setEnabled(bool on) {
    enabled_ = on;
    if (!on) cancel();
}

void LoopReconnect::loopEnded(LoopMode mode, LoopEnd end) {
    if (!enabled_ || !reconnectsAfter(end) || state_.quitRequest == 1) return;
    mode_ = mode;
    // Kept now because tryOnce() compares it with the hardware record after identification.
    serialNumber_ = state_.hardwareRecord.serialNumber;
    attempt_ = 0;
    active_ = true;
    next_.start(reconnectDelayMs(1));
}

void LoopReconnect::cancel() {
    if (!active_) return;
    // Cleared before the connect is stopped, so an interrupted try finds the series ended when it
    // resumes.
    active_ = false;
    next_.stop();
    link_.stopConnecting();
    linkView_.noteLinkEvent("Reconnect ended after " + std::to_string(attempt_) + " tries");
}

bool LoopReconnect::reopen() {
    AppState& s = state_;
    if (s.linkKind == LinkKind::Rs232) {
        link_.CloseComPort();
        showComPortOf(linkView_, s.comPort);
        s.comOpenResult = link_.OpenComPort(s.comPort, s.baudIndex);
        link_.FlushComQueues();
        return s.comOpenResult == 1;
    }
    // Lasts until the return, so it spans the whole connect.
    const BusyScope busy(linkView_);
    s.tcpConnectResult = link_.ConnectTcp();
    return s.tcpConnectResult == 1;
}

void LoopReconnect::tryOnce() {
    AppState& s = state_;
    if (!active_) return;
    if (s.quitRequest == 1) {
        cancel();
        return;
    }
    // Checked before the count goes up, so a postponed try does not lengthen the series.
    if (link_.exchangeInProgress()) {
        next_.start(kLinkBusyRetryMs);
        return;
    }
    ++attempt_;
    linkView_.noteLinkEvent(reconnectingText(attempt_));

    // The counts go on across the reconnect; the new link starts its own at the connect.
    const LinkStatistics before = link_.statistics();
    if (!reopen()) {
        if (active_) report(ReconnectOutcome::NoLink);
        return;
    }
    link_.countReconnect(before);
    if (!active_) return;
    const OperationResult identification = IdentifySensor(link_, SetsAfterIdentify::KeepShown);
    linkView_.showOperationView(identification.view);
    const bool identified = identification.done();
    if (!active_) return;
    if (!identified)
        report(ReconnectOutcome::NotIdentified);
    else if (s.hardwareRecord.serialNumber == serialNumber_)
        report(ReconnectOutcome::SameSensor);
    else
        report(ReconnectOutcome::OtherSensor);
}

void LoopReconnect::report(ReconnectOutcome outcome) {
    AppState& s = state_;
    const std::string text = reconnectOutcomeText(attempt_, outcome, s.hardwareRecord.serialNumber);
    linkView_.noteLinkEvent(text);
    switch (outcome) {
        case ReconnectOutcome::NoLink:
        case ReconnectOutcome::NotIdentified:
            // The single-shot timer must be armed anew: when try 3 fails, the delay is that of try
            // 4. No limit on tries is set here.
            next_.start(reconnectDelayMs(attempt_ + 1));
            return;
        case ReconnectOutcome::OtherSensor:
            active_ = false;
            status_.showNote(text, true);
            return;
        case ReconnectOutcome::SameSensor:
            // Cleared before the signals, so a slot that leads to a new loopEnded() does not have
            // its series switched off afterwards.
            active_ = false;
            emit sameSensorIdentified();
            emit sameSensorBack(mode_);
            return;
    }
}

}  // namespace kavrel
