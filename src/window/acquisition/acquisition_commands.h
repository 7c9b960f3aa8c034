#pragma once

#include <QObject>

#include "core/acquisition/acquisition_cycle.h"
#include "window/acquisition/recording.h"
#include "window/acquisition/redraw_scheduler.h"
#include "window/panel/feature_spread_view.h"
#include "window/widgets/event_adapter.h"

namespace kavrel {

class MainWindow;

// Run, Stop and Video with the two acquisition loops. A loop is an ordinary function called from
// the button's commit; events run nested only inside the link's reply waits and, in video mode,
// once between two cycles. Buttons that need the link raise request flags meanwhile, which the
// loop serves between its orders. Every cycle is recorded as it is taken; the status line, the
// result indicators and the graphs show the latest cycle at most once per screen frame.
class AcquisitionCommands : public QObject {
  public:
    explicit AcquisitionCommands(MainWindow& window);

    void bind();

    void CC_BTNRun(Event event);
    void CC_BTNStop(Event event);
    void CC_BTNVideo(Event event);

    // The loops; each returns when its mode has ended.
    void RunAcquisition();
    void VideoAcquisition();
    // Buttons back and the final status text; from the loops and the Stop commit.
    void EndAcquisition();

    ResultRecorder& recorder() { return recorder_; }
    RedrawScheduler& redrawScheduler() { return redraws_; }
    bool runLoopActive() const { return runDepth_ > 0; }
    bool videoLoopActive() const { return videoDepth_ > 0; }

  protected:
    // A key pressed on BTNStop stops the loop as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beginLoop();
    // Hands the cycle just fetched to the display.
    void cycleTaken(bool videoCycle);
    // Records the cycle's result (with the profile and spectrum of a video cycle), then serves
    // the request flags.
    void cycleDone(bool videoCycle);
    void serveRequestFlags();
    void reportTimeout(const TimeoutReport& report);
    int activeDisplayPage() const;

    MainWindow& window_;
    ResultRecorder recorder_;
    RedrawScheduler redraws_;
    FeatureSpreadView spread_;
    // The status line's arrow of the running loop; a loop starts it anew.
    LineOkToggle lineOk_;
    // A Run pressed while the video loop waits for a reply: the video loop starts the run loop
    // between two of its cycles, since no exchange may start inside a waiting one.
    bool runPending_ = false;
    int runDepth_ = 0;
    int videoDepth_ = 0;
};

}  // namespace kavrel
