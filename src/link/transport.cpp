#include "link/transport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace kavrel {

Transport::Transport() : deadline_(std::make_unique<QTimer>()) {
    // The deadline only has to wake the wait; the waiting caller reads the clock itself.
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);
}

Transport::~Transport() = default;

void Transport::wait(int ms) {
    inWait_ = true;
    struct WaitEnd {
        bool& flag;
        ~WaitEnd() { flag = false; }
    } end{inWait_};
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventGapMs &&
        waitOnLine(std::min(ms, kLineWaitMs)))
        return;
    deadline_->start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    deadline_->stop();
    sinceEvents_.start();
}

bool Transport::waitOnLine(int) {
    return false;
}

}  // namespace kavrel
