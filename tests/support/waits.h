#pragma once

#include <QTimer>
#include <functional>
#include <string>

namespace kavrel::testing {

// How often a wait looks at a condition that no Qt event announces (a file another process
// writes, a state a nested event loop changes).
inline constexpr int kConditionCheckMs = 5;

// Runs the event loop until `done` holds or `timeoutMs` has passed; true when done. Between
// checks the thread sleeps in the event loop, so timers, sockets and the window go on.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);

// Waits, running the event loop, until the simulator's request log (--log) holds at least
// `count` requests; true when it does.
bool waitForLoggedRequests(const std::string& logPath, std::size_t count, int timeoutMs = 15000);

// Runs `action` once, from whatever event loop runs (also one nested inside a click), as soon as
// `ready` holds.
class WhenReady {
  public:
    WhenReady(std::function<bool()> ready, std::function<void()> action);
    bool done() const { return done_; }

  private:
    std::function<bool()> ready_;
    std::function<void()> action_;
    QTimer timer_;
    bool done_ = false;
};

}  // namespace kavrel::testing
