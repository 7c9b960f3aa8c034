#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <string>
#include <utility>

#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/evaluation_display.h"
#include "window/main_window.h"
#include "window/sensor_commands.h"
#include "window/transfer_commands.h"

namespace kavrel {

namespace {

// What the display shows of one cycle. The next cycle's fetches overwrite the result and the
// profile in the state while a cycle is held for the end of its frame, so a cycle is drawn from
// its own copy: the copy is swapped into the state for the drawing, and whatever the state holds
// meanwhile is swapped back. The spectrum needs no copy: the loop writes it after its last fetch.
struct ShownCycle {
    RunResult runResult;
    std::array<std::int16_t, 256> video;

    void swapWith(AppState& s) {
        std::swap(runResult, s.runResult);
        std::swap(video, s.videoBuffer);
    }
};

}  // namespace

AcquisitionCommands::AcquisitionCommands(MainWindow& window)
    : window_(window), recorder_(window), redraws_([this] {
          const AppState& s = window_.state();
          return DisplayedView{activeDisplayPage(), s.currentSet, s.currentParams().calcMode};
      }),
      spread_(window.teach, window.state()),
      reconnect_(window) {}

void AcquisitionCommands::bind() {
    bindButton(window_.ui.BTNRun, [this](Event e) { CC_BTNRun(e); });
    bindButton(window_.ui.BTNStop, [this](Event e) { CC_BTNStop(e); });
    bindButton(window_.ui.BTNVideo, [this](Event e) { CC_BTNVideo(e); });
    window_.ui.BTNStop->installEventFilter(this);
    // A page brought to the front under a running loop shows the latest cycle at once.
    QObject::connect(window_.ui.TABdisplay, &QTabWidget::currentChanged, this, [this] {
        if (runDepth_ > 0 || videoDepth_ > 0) redraws_.redrawLatest();
    });
    recorder_.bind();
}

bool AcquisitionCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.ui.BTNStop && event->type() == QEvent::KeyPress)
        CC_BTNStop(Event::LeftClick);
    return false;
}

int AcquisitionCommands::activeDisplayPage() const {
    return window_.ui.TABdisplay->currentIndex();
}

void AcquisitionCommands::CC_BTNRun(Event event) {
    AppState& s = window_.state();
    if (event == Event::LeftClick) {
        // The 2D page shows SET0's teach vectors whichever set is displayed.
        window_.evaluation().DrawTeachVectors2D(s.config.paramSet(0).calcMode,
                                                s.config.teachTable(0));
        window_.ui.TABdisplay->setCurrentIndex(pageAfterRunPress(activeDisplayPage()));
        return;
    }
    if (event != Event::Commit) return;
    if (s.loopState == kLoopRunning) {
        // A run loop already polls; inside the video loop the run starts between two cycles.
        if (runDepth_ == 0) runPending_ = true;
        return;
    }
    if (window_.sensorCommands().refuseWhileExchangeWaits()) return;
    RunAcquisition();
}

void AcquisitionCommands::CC_BTNStop(Event event) {
    switch (event) {
        case Event::LeftClick:
            window_.state().loopState = kLoopIdle;
            reconnect_.cancel();
            return;
        case Event::Commit:
            window_.state().loopState = kLoopIdle;
            reconnect_.cancel();
            EndAcquisition();
            return;
        case Event::RightClick:
            window_.showHelpBeside(window_.ui.BTNStop, -40, 10,
                                   "STOP-BUTTON:\nStop the serial data-transfer\nbetween PC and "
                                   "sensor.");
            return;
        default:
            return;
    }
}

void AcquisitionCommands::beginLoop() {
    if (runDepth_ == 0 && videoDepth_ == 0) {
        lostLoop_.reset();
        reconnect_.cancel();
    }
    window_.ui.BTNVideo->setEnabled(false);
    window_.ui.BTNGet->setEnabled(false);
    // Dimming the pressed button hands the focus to its neighbour RESET, where a stray Space or
    // Enter would reset a stored spectrum; on STOP a key only ends the loop.
    window_.ui.BTNStop->setFocus(Qt::OtherFocusReason);
    window_.transferCommands().selectTarget(TransferTarget::Ram);
    // A run started inside the video loop goes on with the same parts under the sensor.
    if (runDepth_ == 0 && videoDepth_ == 0) spread_.restart();
    beginAcquisition(window_.state());
    lineOk_ = LineOkToggle{};
    // A run started inside the video loop shows the video cycle it interrupts first.
    redraws_.drawHeldNow();
    redraws_.restart();
}

void AcquisitionCommands::cycleTaken(bool videoCycle) {
    AppState& s = window_.state();
    redraws_.cycleTaken(
        [this, videoCycle, cycle = ShownCycle{s.runResult, s.videoBuffer}]() mutable {
            AppState& state = window_.state();
            cycle.swapWith(state);
            // The arrow moves with every cycle shown, so the eye sees the link alive at any
            // cycle rate.
            state.statusText = std::string(lineOk_.next());
            window_.showStatus(state.statusText);
            const int page = activeDisplayPage();
            if (videoCycle) window_.evaluation().drawVideoCycle(page);
            window_.evaluation().ShowRunResult(page);
            cycle.swapWith(state);
        });
}

void AcquisitionCommands::cycleDone(bool videoCycle) {
    const AppState& s = window_.state();
    if (videoCycle)
        recorder_.recordVideo(s.runResult, s.videoBuffer,
                              std::span(s.sensorSpectrum).first(s.spectrumPlot.size()));
    else
        recorder_.record(s.runResult);
    spread_.cycleTaken(s.runResult);
    serveRequestFlags();
}

void AcquisitionCommands::serveRequestFlags() {
    const AppState& s = window_.state();
    window_.sensorCommands().serveQueued([this, &s] {
        // The new row shows at once; the page in front stays in front.
        const int page = activeDisplayPage();
        window_.evaluation().drawTeachVectorsForMode(s.currentParams().calcMode,
                                                     s.currentTeachTable());
        window_.ui.TABdisplay->setCurrentIndex(page);
    });
}

void AcquisitionCommands::RunAcquisition() {
    AppState& s = window_.state();
    beginLoop();
    ++runDepth_;
    const auto cycle = [this](bool& stopAsked) {
        return loopFetch([this] { return FetchRunResult(window_.link()); }, stopAsked);
    };
    for (;;) {
        if (!takeCycle(cycle, LoopMode::Run)) {
            reportTimeout(runTimeout(s));
            break;
        }
        cycleTaken(false);
        cycleDone(false);
        if (!continueAfterCycle(s)) break;
    }
    --runDepth_;
    EndAcquisition();
}

bool AcquisitionCommands::loopFetch(const std::function<int()>& fetch, bool& stopAsked) {
    AppState& s = window_.state();
    if (s.loopState != kLoopRunning || s.quitRequest == 1) stopAsked = true;
    // A press during the exchange's wait shows at its end, before a failed fetch makes the loop
    // idle itself.
    const QMetaObject::Connection watch =
        QObject::connect(&window_.link(), &Link::exchangeEnded, this, [&] {
            if (s.loopState != kLoopRunning || s.quitRequest == 1) stopAsked = true;
        });
    const bool ok = fetch() == 1;
    QObject::disconnect(watch);
    if (!ok && !stopAsked && reconnect_.enabled()) s.loopState = kLoopRunning;
    return ok;
}

LoopEnd AcquisitionCommands::lostLinkEnd() {
    if (window_.link().lineUp()) return LoopEnd::Timeout;
    return window_.state().linkKind == LinkKind::Tcp ? LoopEnd::ServerClosed : LoopEnd::DeviceLost;
}

bool AcquisitionCommands::takeCycle(const std::function<bool(bool&)>& cycle, LoopMode mode) {
    for (int retry = 1;; ++retry) {
        bool stopAsked = false;
        if (cycle(stopAsked)) return true;
        if (!reconnect_.enabled()) return false;
        const LoopEnd end = stopAsked ? LoopEnd::Stopped : lostLinkEnd();
        if (end == LoopEnd::Timeout && retry <= kCycleRetries) {
            window_.link().countCycleRetry();
            window_.appendConnectionLog(cycleRetryText(retry, window_.state().statusText) + "\n");
            continue;
        }
        window_.state().loopState = kLoopIdle;
        if (end != LoopEnd::Stopped) lostLoop_ = LostLoop{mode, end};
        return false;
    }
}

void AcquisitionCommands::resumeLoop(LoopMode mode) {
    if (window_.state().loopState == kLoopRunning) return;
    if (mode == LoopMode::Video) {
        window_.transferCommands().selectTarget(TransferTarget::Ram);
        VideoAcquisition();
    } else {
        RunAcquisition();
    }
}

void AcquisitionCommands::reportTimeout(const TimeoutReport& report) {
    AppState& s = window_.state();
    redraws_.drawHeldNow();
    if (report.textColour) window_.setMessageColour(QColor::fromRgb(*report.textColour));
    if (report.showConnectionPage) window_.showConnectionPage();
    if (report.logLine) window_.appendConnectionLog(std::string(*report.logLine));
    s.statusText = std::string(report.statusText);
    window_.showStatus(s.statusText);
}

void AcquisitionCommands::EndAcquisition() {
    redraws_.drawHeldNow();
    window_.ui.BTNVideo->setEnabled(true);
    window_.ui.BTNGet->setEnabled(true);
    if (const auto text = endAcquisition(window_.state())) window_.showStatus(std::string(*text));
    if (runDepth_ != 0 || videoDepth_ != 0) return;
    recorder_.loopEnded();
    spread_.showNow();
    if (const auto lost = std::exchange(lostLoop_, std::nullopt))
        reconnect_.loopEnded(lost->mode, lost->end);
}

}  // namespace kavrel
