#pragma once

#include <cstdint>

#include "sensor_session.h"

namespace kavrel::cli {

// --reconnect of the polling verbs: a cycle whose exchange failed while the line is still up is
// taken again up to three times; a link that went away is reconnected after pauses that grow
// from half a second to five, and the poll goes on when the same sensor answers. Ctrl-C ends a
// pause or a try at once. Without the switch nothing changes: a failed cycle ends the poll.
class PollRecovery {
  public:
    PollRecovery(SensorSession& session, bool on) : session_(session), on_(on) {}

    // Identifies the sensor, to know it again after a reconnect; true without the switch.
    bool begin();
    // A cycle was taken: its retries start anew.
    void cycleTaken() { retries_ = 0; }
    // After a failed cycle: true when the cycle is to be taken again.
    bool recover();

  private:
    bool reconnect();
    // Lets `ms` pass with events running; false when Ctrl-C came meanwhile.
    bool pause(int ms);

    SensorSession& session_;
    bool on_;
    int retries_ = 0;
    std::int16_t serialNumber_ = 0;
};

}  // namespace kavrel::cli
