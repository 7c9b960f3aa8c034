#pragma once

#include <QObject>

#include "core/acquisition/acquisition_cycle.h"
#include "window/acquisition/recording.h"
#include "window/widgets/event_adapter.h"

namespace kavrel {

class MainWindow;

// Run, Stop and Video with the two acquisition loops. A loop is an ordinary function called from
// the button's commit; events run nested only inside the link's reply waits and, in video mode,
// once between two cycles. Buttons that need the link raise request flags meanwhile, which the
// loop serves between its orders.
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
    bool runLoopActive() const { return runDepth_ > 0; }
    bool videoLoopActive() const { return videoDepth_ > 0; }

  protected:
    // A key pressed on BTNStop stops the loop as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beginLoop();
    void showLineOk(LineOkToggle& toggle);
    // Records the cycle's result (with the profile and spectrum of a video cycle), then serves
    // the request flags.
    void cycleDone(bool videoCycle);
    void serveRequestFlags();
    void reportTimeout(const TimeoutReport& report);
    int activeDisplayPage() const;

    MainWindow& window_;
    ResultRecorder recorder_;
    // A Run pressed while the video loop waits for a reply: the video loop starts the run loop
    // between two of its cycles, since no exchange may start inside a waiting one.
    bool runPending_ = false;
    int runDepth_ = 0;
    int videoDepth_ = 0;
};

}  // namespace kavrel
