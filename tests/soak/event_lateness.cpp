#include "event_lateness.h"

#include <algorithm>

namespace kavrel::soak {

EventLateness::EventLateness() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const qint64 now = clock_.nsecsElapsed();
        // The next firing is due one period after this one, so a late firing is counted once.
        const double lateMs = static_cast<double>(now - lastNs_) / 1e6 - kPeriodMs;
        lastNs_ = now;
        ++firings_;
        worstMs_ = std::max(worstMs_, lateMs);
        if (lateMs > limitMs_) ++late_;
    });
}

void EventLateness::start() {
    clock_.start();
    lastNs_ = 0;
    timer_.start();
}

void EventLateness::stop() {
    timer_.stop();
}

}  // namespace kavrel::soak
