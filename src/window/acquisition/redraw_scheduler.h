#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/acquisition/redraw_pacing.h"

namespace kavrel {

// Keeps the acquisition loops' data arrival apart from what the screen shows: every cycle a loop
// takes is handed in with the drawing that shows it, and at most one drawing per screen frame
// runs, always the latest cycle's. A held cycle is drawn by a single-shot timer when its frame
// is over; no timer runs while nothing is held.
class RedrawScheduler {
  public:
    using Drawing = std::function<void()>;

    // `view` tells what the screen shows now; a changed view is drawn at once.
    explicit RedrawScheduler(std::function<DisplayedView()> view);

    // A loop took a cycle: drawn now or held, replacing the cycle held before.
    void cycleTaken(Drawing drawing);
    // The held cycle is drawn now, if there is one: a loop ends or times out.
    void drawHeldNow();
    // The latest cycle is drawn again now, held or not: the view changed under a running loop.
    void redrawLatest();
    // A new loop: nothing of the last one is held or redrawn, and its first cycle shows at once.
    void restart();

    // Whether a cycle waits for the end of its frame.
    bool holding() const { return pacing_.holding(); }
    // Cycles handed in and drawings run since the program started.
    long cyclesTaken() const { return cyclesTaken_; }
    long redraws() const { return redraws_; }

  private:
    void draw();

    std::function<DisplayedView()> view_;
    RedrawPacing pacing_;
    QTimer frameEnd_;
    Drawing latest_;
    long cyclesTaken_ = 0;
    long redraws_ = 0;
};

}  // namespace kavrel
