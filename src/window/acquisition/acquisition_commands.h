#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/reconnect_plan.h"
#include "core/protocol/operation_result.h"
#include "window/acquisition/cycle_observer.h"
#include "window/acquisition/loop_reconnect.h"
#include "window/acquisition/recording.h"
#include "window/acquisition/redraw_scheduler.h"
#include "window/widgets/event_adapter.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace kavrel {

class Dialogs;
class EvaluationDisplay;
class FeatureSpreadView;
class FileFolders;
class HelpPlacement;
class Link;
class LinkView;
class PageSwitcher;
class SensorCommands;
class StatusLine;
struct AppState;

// The panel's controls the loops use: Run, Stop, Video, Get, TABdisplay and CHKrecord.
struct AcquisitionControls {
    QPushButton* run;
    QPushButton* stop;
    QPushButton* video;
    QPushButton* get;
    QTabWidget* displayTabs;
    QCheckBox* record;
};

// Run, Stop and Video with the two acquisition loops. A loop is an ordinary function called from
// the button's commit; events run nested only inside the link's reply waits and, in video mode,
// once between two cycles. Buttons that need the link raise request flags meanwhile, which the
// loop serves between its orders. Every cycle is recorded as it is taken; the status line, the
// result indicators and the graphs show the latest cycle at most once per screen frame.
class AcquisitionCommands : public QObject {
    Q_OBJECT

  public:
    // The loops draw through `display` and tell the teach page's spread line about every cycle.
    AcquisitionCommands(const AcquisitionControls& controls, AppState& state, Link& link,
                        SensorCommands& commands, Dialogs& dialogs, FileFolders& folders,
                        StatusLine& status, PageSwitcher& pages, HelpPlacement& help,
                        LinkView& linkView, EvaluationDisplay& display, FeatureSpreadView& spread);

    void bind();

    void CC_BTNRun(Event event);
    void CC_BTNStop(Event event);
    void CC_BTNVideo(Event event);

    // The loops; each returns when its mode has ended.
    void RunAcquisition();
    void VideoAcquisition();
    // Buttons back and the final status text; from the loops and the Stop commit. The end of
    // the outermost loop hands a lost link to the reconnect.
    void EndAcquisition();
    // Goes on with the loop of `mode` once its link is won back.
    void resumeLoop(LoopMode mode);

    // Told of every loop's start, cycle and end from now on.
    void setCycleObserver(CycleObserver* observer) { observer_ = observer; }

    ResultRecorder& recorder() { return recorder_; }
    LoopReconnect& reconnect() { return reconnect_; }
    RedrawScheduler& redrawScheduler() { return redraws_; }
    bool runLoopActive() const { return runDepth_ > 0; }
    bool videoLoopActive() const { return videoDepth_ > 0; }

  signals:
    // A loop is about to work on the sensor's RAM, so RAM is the transfer target.
    void ramTargetNeeded();

  protected:
    // A key pressed on BTNStop stops the loop as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beginLoop();
    // One of a loop's fetches. `stopAsked` becomes true when somebody ended the loop before or
    // during it. With reconnecting on, a failed fetch nobody stopped leaves the loop running, so
    // its cycle can be tried again.
    bool loopFetch(const std::function<OperationResult()>& fetch, bool& stopAsked);
    // Takes one cycle (`cycle` runs the fetches, true when the decisive one succeeded). With
    // reconnecting on, a cycle that failed while the line is still up is tried again up to
    // kCycleRetries times, each retry logged and counted; a cycle that fails for good notes why
    // for the reconnect. True when the cycle was taken.
    bool takeCycle(const std::function<bool(bool&)>& cycle, LoopMode mode);
    // How a loop's link failed when nobody stopped it.
    LoopEnd lostLinkEnd();
    // Hands the cycle just fetched to the display.
    void cycleTaken(bool videoCycle);
    // Records the cycle's result (with the profile and spectrum of a video cycle), then serves
    // the request flags.
    void cycleDone(bool videoCycle);
    void serveRequestFlags();
    void reportTimeout(const TimeoutReport& report);
    int activeDisplayPage() const;

    AcquisitionControls controls_;
    AppState& state_;
    Link& link_;
    SensorCommands& commands_;
    StatusLine& status_;
    PageSwitcher& pages_;
    HelpPlacement& help_;
    LinkView& linkView_;
    EvaluationDisplay& display_;
    FeatureSpreadView& spread_;
    CycleObserver* observer_ = nullptr;
    ResultRecorder recorder_;
    RedrawScheduler redraws_;
    // The status line's arrow of the running loop; a loop starts it anew.
    LineOkToggle lineOk_;
    // A Run pressed while the video loop waits for a reply: the video loop starts the run loop
    // between two of its cycles, since no exchange may start inside a waiting one.
    bool runPending_ = false;
    // What the last failed fetch said: the reason a cycle is tried again.
    std::string failedFetchText_;
    // The loop serves the waiting requests: a cycle drawn meanwhile leaves the status alone.
    bool serving_ = false;
    int runDepth_ = 0;
    int videoDepth_ = 0;
    LoopReconnect reconnect_;
    struct LostLoop {
        LoopMode mode;
        LoopEnd end;
    };
    // Why the loops ended without a stop, until the outermost one has ended.
    std::optional<LostLoop> lostLoop_;
};

}  // namespace kavrel
