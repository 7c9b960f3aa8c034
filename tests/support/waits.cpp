/*
 * Lets a test wait for a condition while Qt events go on: waitFor() polls it in a nested event
 * loop, and WhenReady polls it from a timer in whatever loop runs.
 */
#include "support/waits.h"

#include <QEventLoop>

#include "support/simulator_log.h"

namespace kavrel::testing {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(kConditionCheckMs);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    deadline.start(timeoutMs);
    loop.exec();
    // Asked again, since the deadline may have ended the loop.
    return done();
}

bool waitForLoggedRequests(const std::string& logPath, std::size_t count, int timeoutMs) {
    return waitFor([&] { return loggedRequests(logPath).size() >= count; }, timeoutMs);
}

WhenReady::WhenReady(std::function<bool()> ready, std::function<void()> action)
    : ready_(std::move(ready)), action_(std::move(action)) {
    timer_.setInterval(kConditionCheckMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (done_ || !ready_()) return;
        // Set before the action, which may run a nested event loop where this timer would
        // otherwise fire again.
        done_ = true;
        timer_.stop();
        action_();
    });
    timer_.start();
}

}  // namespace kavrel::testing
