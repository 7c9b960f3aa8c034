#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "core/acquisition/redraw_pacing.h"

namespace kavrel {

// Keeps the acquisition loops' data arrival apart from what the screen shows: every cycle a loop
// takes is handed in with the drawing that shows it, and at most one drawing per screen frame
// runs, always the latest cycle's. Its readouts follow at most once per readout period; readouts
// a drawing held back are shown when that period is over. Held cycles and readouts are drawn by
// single-shot timers; no timer runs while nothing is held. Stopping, a time-out and a changed
// view show the latest cycle whole at once.
class RedrawScheduler {
  public:
    using Drawing = std::function<void(DrawParts)>;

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

    // Whether a cycle waits for the end of its frame, or its readouts for theirs.
    bool holding() const { return pacing_.holding() || readoutsHeld_; }
    // Cycles handed in, drawings of their graphs and of their readouts since the program started.
    long cyclesTaken() const { return cyclesTaken_; }
    long redraws() const { return redraws_; }
    long readoutDrawings() const { return readoutDrawings_; }

  private:
    void draw();
    void drawWhole();
    void drawReadouts();
    void run(DrawParts parts);

    std::function<DisplayedView()> view_;
    RedrawPacing pacing_;
    ReadoutPacing readoutPacing_;
    QTimer frameEnd_;
    QTimer readoutEnd_;
    Drawing latest_;
    // The latest cycle's readouts are not on the screen yet.
    bool readoutsHeld_ = false;
    long cyclesTaken_ = 0;
    long redraws_ = 0;
    long readoutDrawings_ = 0;
};

}  // namespace kavrel
