#include "window/acquisition/loop_reconnect.h"

#include <string>

#include "link/identification.h"
#include "link/link.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/main_window.h"

namespace kavrel {

namespace {

// A try that falls due while a command the user gave in the pause still waits for the link
// comes this much later.
constexpr int kLinkBusyRetryMs = 100;

}  // namespace

LoopReconnect::LoopReconnect(MainWindow& window) : window_(window) {
    next_.setSingleShot(true);
    next_.callOnTimeout([this] { tryOnce(); });
}

void LoopReconnect::setEnabled(bool on) {
    enabled_ = on;
    if (!on) cancel();
}

void LoopReconnect::loopEnded(LoopMode mode, LoopEnd end) {
    if (!enabled_ || !reconnectsAfter(end) || window_.state().quitRequest == 1) return;
    mode_ = mode;
    serialNumber_ = window_.state().hardwareRecord.serialNumber;
    attempt_ = 0;
    active_ = true;
    next_.start(reconnectDelayMs(1));
}

void LoopReconnect::cancel() {
    if (!active_) return;
    active_ = false;
    next_.stop();
    window_.link().stopConnecting();
    window_.appendConnectionLog("Reconnect ended after " + std::to_string(attempt_) +
                                " tries\n");
}

bool LoopReconnect::reopen() {
    AppState& s = window_.state();
    Link& link = window_.link();
    if (s.linkKind == LinkKind::Rs232) {
        link.CloseComPort();
        s.comOpenResult = link.OpenComPort(s.comPort, s.baudIndex);
        link.FlushComQueues();
        return s.comOpenResult == 1;
    }
    s.tcpConnectResult = link.ConnectTcp();
    return s.tcpConnectResult == 1;
}

void LoopReconnect::tryOnce() {
    AppState& s = window_.state();
    Link& link = window_.link();
    if (!active_) return;
    if (s.quitRequest == 1) {
        cancel();
        return;
    }
    if (link.exchangeInProgress()) {
        next_.start(kLinkBusyRetryMs);
        return;
    }
    ++attempt_;
    s.statusText = reconnectingText(attempt_);
    window_.showStatus(s.statusText);
    window_.appendConnectionLog(s.statusText + "\n");

    // The counts go on across the reconnect; the new link starts its own at the connect.
    const LinkStatistics before = link.statistics();
    if (!reopen()) {
        if (active_) report(ReconnectOutcome::NoLink);
        return;
    }
    link.countReconnect(before);
    if (!active_) return;
    const bool identified = IdentifySensor(link, SetsAfterIdentify::KeepShown) == 1;
    if (!active_) return;
    if (!identified)
        report(ReconnectOutcome::NotIdentified);
    else if (s.hardwareRecord.serialNumber == serialNumber_)
        report(ReconnectOutcome::SameSensor);
    else
        report(ReconnectOutcome::OtherSensor);
}

void LoopReconnect::report(ReconnectOutcome outcome) {
    AppState& s = window_.state();
    const std::string text =
        reconnectOutcomeText(attempt_, outcome, s.hardwareRecord.serialNumber);
    window_.appendConnectionLog(text + "\n");
    switch (outcome) {
        case ReconnectOutcome::NoLink:
        case ReconnectOutcome::NotIdentified:
            next_.start(reconnectDelayMs(attempt_ + 1));
            return;
        case ReconnectOutcome::OtherSensor:
            active_ = false;
            s.statusText = text;
            window_.showStatus(text);
            return;
        case ReconnectOutcome::SameSensor:
            active_ = false;
            window_.acquisition().resumeLoop(mode_);
            return;
    }
}

}  // namespace kavrel
