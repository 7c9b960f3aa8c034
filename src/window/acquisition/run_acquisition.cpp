#include <QColor>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <array>
#include <string>
#include <utility>

#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/evaluation_display.h"
#include "window/help_placement.h"
#include "window/link_view.h"
#include "window/page_switcher.h"
#include "window/panel/feature_spread_view.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"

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

AcquisitionCommands::AcquisitionCommands(const AcquisitionControls& controls, AppState& state,
                                         Link& link, SensorCommands& commands, Dialogs& dialogs,
                                         FileFolders& folders, StatusLine& status,
                                         PageSwitcher& pages, HelpPlacement& help,
                                         LinkView& linkView, EvaluationDisplay& display,
                                         FeatureSpreadView& spread)
    : controls_(controls),
      state_(state),
      link_(link),
      commands_(commands),
      status_(status),
      pages_(pages),
      help_(help),
      linkView_(linkView),
      display_(display),
      spread_(spread),
      recorder_(controls.record, dialogs, folders, status),
      redraws_([this] {
          return DisplayedView{activeDisplayPage(), state_.currentSet,
                               state_.currentParams().calcMode};
      }),
      reconnect_(state, link, linkView, status) {
    QObject::connect(&reconnect_, &LoopReconnect::sameSensorBack, this,
                     [this](LoopMode mode) { resumeLoop(mode); });
}

void AcquisitionCommands::bind() {
    bindButton(controls_.run, [this](Event e) { CC_BTNRun(e); });
    bindButton(controls_.stop, [this](Event e) { CC_BTNStop(e); });
    bindButton(controls_.video, [this](Event e) { CC_BTNVideo(e); });
    controls_.stop->installEventFilter(this);
    // A page brought to the front under a running loop shows the latest cycle at once.
    QObject::connect(controls_.displayTabs, &QTabWidget::currentChanged, this, [this] {
        if (runDepth_ > 0 || videoDepth_ > 0) redraws_.redrawLatest();
    });
    recorder_.bind();
}

bool AcquisitionCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.stop && event->type() == QEvent::KeyPress)
        CC_BTNStop(Event::LeftClick);
    return false;
}

int AcquisitionCommands::activeDisplayPage() const {
    return controls_.displayTabs->currentIndex();
}

void AcquisitionCommands::CC_BTNRun(Event event) {
    AppState& s = state_;
    if (event == Event::LeftClick) {
        // The 2D page shows SET0's teach vectors whichever set is displayed.
        display_.DrawTeachVectors2D(s.config.paramSet(0).calcMode, s.config.teachTable(0));
        controls_.displayTabs->setCurrentIndex(pageAfterRunPress(activeDisplayPage()));
        return;
    }
    if (event != Event::Commit) return;
    if (s.loopState == kLoopRunning) {
        // A run loop already polls; inside the video loop the run starts between two cycles.
        if (runDepth_ == 0) runPending_ = true;
        return;
    }
    if (commands_.refuseWhileExchangeWaits("RUN")) return;
    RunAcquisition();
}

void AcquisitionCommands::CC_BTNStop(Event event) {
    switch (event) {
        case Event::LeftClick:
            state_.loopState = kLoopIdle;
            reconnect_.cancel();
            return;
        case Event::Commit:
            state_.loopState = kLoopIdle;
            reconnect_.cancel();
            EndAcquisition();
            return;
        case Event::RightClick:
            help_.showHelpBeside(controls_.stop, -40, 10,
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
    controls_.video->setEnabled(false);
    controls_.get->setEnabled(false);
    // Dimming the pressed button hands the focus to its neighbour RESET, where a stray Space or
    // Enter would reset a stored spectrum; on STOP a key only ends the loop.
    controls_.stop->setFocus(Qt::OtherFocusReason);
    emit ramTargetNeeded();
    // A run started inside the video loop goes on with the same parts under the sensor.
    if (runDepth_ == 0 && videoDepth_ == 0) {
        spread_.restart();
        if (observer_) observer_->loopStarted();
    }
    beginAcquisition(state_);
    lineOk_ = LineOkToggle{};
    // A run started inside the video loop shows the video cycle it interrupts first.
    redraws_.drawHeldNow();
    redraws_.restart();
}

void AcquisitionCommands::cycleTaken(bool videoCycle) {
    AppState& s = state_;
    redraws_.cycleTaken([this, videoCycle,
                         cycle = ShownCycle{s.runResult, s.videoBuffer}](DrawParts parts) mutable {
        AppState& state = state_;
        cycle.swapWith(state);
        // The arrow moves with every cycle whose readouts are shown, so the eye sees the
        // link alive at any cycle rate. While a served command waits for its reply the
        // status text is the command's: the arrow waits for the next cycle.
        if (parts.readouts && !serving_) {
            state.statusText = std::string(lineOk_.next());
            status_.showStatus(state.statusText);
        }
        const int page = activeDisplayPage();
        if (parts.graphs && videoCycle) display_.drawVideoCycle(page);
        if (parts.readouts)
            display_.ShowRunResult(page);
        else
            display_.showRunResultCursor(page);
        cycle.swapWith(state);
    });
}

void AcquisitionCommands::cycleDone(bool videoCycle) {
    const AppState& s = state_;
    if (videoCycle)
        recorder_.recordVideo(s.runResult, s.videoBuffer,
                              std::span(s.sensorSpectrum).first(s.spectrumPlot.size()));
    else
        recorder_.record(s.runResult);
    spread_.cycleTaken(s.runResult);
    if (observer_) observer_->cycleTaken(s.runResult);
    serveRequestFlags();
}

void AcquisitionCommands::serveRequestFlags() {
    const AppState& s = state_;
    const QScopedValueRollback serving(serving_, true);
    commands_.serveQueued([this, &s] {
        // The new row shows at once; the page in front stays in front.
        const int page = activeDisplayPage();
        display_.drawTeachVectorsForMode(s.currentParams().calcMode, s.currentTeachTable());
        controls_.displayTabs->setCurrentIndex(page);
    });
}

void AcquisitionCommands::RunAcquisition() {
    AppState& s = state_;
    beginLoop();
    ++runDepth_;
    const auto cycle = [this](bool& stopAsked) {
        return loopFetch([this] { return FetchRunResult(link_); }, stopAsked);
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

bool AcquisitionCommands::loopFetch(const std::function<OperationResult()>& fetch,
                                    bool& stopAsked) {
    AppState& s = state_;
    if (s.loopState != kLoopRunning || s.quitRequest == 1) stopAsked = true;
    // A press during the exchange's wait shows at its end, before a failed fetch makes the loop
    // idle itself.
    const QMetaObject::Connection watch = QObject::connect(&link_, &Link::exchangeEnded, this, [&] {
        if (s.loopState != kLoopRunning || s.quitRequest == 1) stopAsked = true;
    });
    const OperationResult fetched = fetch();
    const bool ok = fetched.done();
    if (!ok) failedFetchText_ = fetched.text;
    QObject::disconnect(watch);
    if (!ok && !stopAsked && reconnect_.enabled()) s.loopState = kLoopRunning;
    return ok;
}

LoopEnd AcquisitionCommands::lostLinkEnd() {
    if (link_.lineUp()) return LoopEnd::Timeout;
    return state_.linkKind == LinkKind::Tcp ? LoopEnd::ServerClosed : LoopEnd::DeviceLost;
}

bool AcquisitionCommands::takeCycle(const std::function<bool(bool&)>& cycle, LoopMode mode) {
    for (int retry = 1;; ++retry) {
        bool stopAsked = false;
        if (cycle(stopAsked)) return true;
        if (!reconnect_.enabled()) return false;
        const LoopEnd end = stopAsked ? LoopEnd::Stopped : lostLinkEnd();
        if (end == LoopEnd::Timeout && retry <= kCycleRetries) {
            link_.countCycleRetry();
            linkView_.noteLinkEvent(cycleRetryText(retry, failedFetchText_));
            continue;
        }
        state_.loopState = kLoopIdle;
        if (end != LoopEnd::Stopped) lostLoop_ = LostLoop{mode, end};
        return false;
    }
}

void AcquisitionCommands::resumeLoop(LoopMode mode) {
    if (state_.loopState == kLoopRunning) return;
    if (mode == LoopMode::Video) {
        emit ramTargetNeeded();
        VideoAcquisition();
    } else {
        RunAcquisition();
    }
}

void AcquisitionCommands::reportTimeout(const TimeoutReport& report) {
    AppState& s = state_;
    redraws_.drawHeldNow();
    if (report.textColour) status_.setMessageColour(QColor::fromRgb(*report.textColour));
    if (report.showConnectionPage) pages_.showMainPage(MainPage::Connection);
    if (report.logLine) linkView_.appendConnectionLog(std::string(*report.logLine));
    s.statusText = std::string(report.statusText);
    status_.showStatus(s.statusText);
}

void AcquisitionCommands::EndAcquisition() {
    redraws_.drawHeldNow();
    controls_.video->setEnabled(true);
    controls_.get->setEnabled(true);
    if (const auto text = endAcquisition(state_)) status_.showStatus(std::string(*text));
    if (runDepth_ != 0 || videoDepth_ != 0) return;
    recorder_.loopEnded();
    spread_.showNow();
    if (observer_) observer_->loopEnded();
    if (const auto lost = std::exchange(lostLoop_, std::nullopt))
        reconnect_.loopEnded(lost->mode, lost->end);
}

}  // namespace kavrel
