#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdint>

namespace kavrel::soak {

// A timer posted every 50 ms that records how much later than due each firing came: the
// window's event processing as the user meets it, in the reply waits and between cycles alike.
class EventLateness {
  public:
    static constexpr int kPeriodMs = 50;

    EventLateness();
    void start();
    void stop();

    double worstMs() const { return worstMs_; }
    std::uint64_t firings() const { return firings_; }
    // Firings that came more than `limitMs` late.
    std::uint64_t lateFirings() const { return late_; }
    void setLimitMs(double limitMs) { limitMs_ = limitMs; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    double worstMs_ = 0.0;
    double limitMs_ = 100.0;
    std::uint64_t firings_ = 0;
    std::uint64_t late_ = 0;
};

}  // namespace kavrel::soak
