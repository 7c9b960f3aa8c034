#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "core/acquisition/reconnect_plan.h"
#include "core/protocol/link_statistics.h"

namespace kavrel {

class Link;
class LinkView;
class StatusLine;
struct AppState;

// The loop a link that was won back goes on with.
enum class LoopMode { Run, Video };

// Wins back the link a run or video loop lost, when the user has turned it on: tries to
// reconnect the same link after pauses that grow from half a second to five, identifies the
// sensor after each connect as TRY TO CONNECT does (keeping the window's sets, teach tables and
// unsent edits), and goes on with the loop when the same sensor answers. The pauses are a timer,
// so the window stays free for Stop, DISCONNECT, TRY TO CONNECT and closing, which end the tries.
class LoopReconnect : public QObject {
    Q_OBJECT

  public:
    LoopReconnect(AppState& state, Link& link, LinkView& linkView, StatusLine& status);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    // A loop in `mode` ended this way; starts the tries when the option is on and the end is
    // worth it.
    void loopEnded(LoopMode mode, LoopEnd end);
    // No further try; a connect that waits for the server ends at once.
    void cancel();
    // Tries are under way (waiting for the next one or in one).
    bool active() const { return active_; }
    int attempts() const { return attempt_; }

  signals:
    // The same sensor answers again, before its loop goes on.
    void sameSensorIdentified();
    // The same sensor answers again: the loop of `mode` goes on.
    void sameSensorBack(LoopMode mode);

  private:
    void tryOnce();
    // Opens the link of the window's link kind again; true when it is open.
    bool reopen();
    void report(ReconnectOutcome outcome);

    AppState& state_;
    Link& link_;
    LinkView& linkView_;
    StatusLine& status_;
    QTimer next_;
    bool enabled_ = false;
    bool active_ = false;
    int attempt_ = 0;
    LoopMode mode_ = LoopMode::Video;
    std::int16_t serialNumber_ = 0;
};

}  // namespace kavrel
