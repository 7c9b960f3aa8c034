#pragma once

#include <functional>

#include "core/acquisition/command_outcome.h"

namespace kavrel {

class Link;
class LinkEvents;
class UnsentEditMarks;
struct AppState;

// After a loop's link was won back from the same sensor (same serial number): reads both sets
// from the sensor's RAM into copies of their own (the panel and the records stay as they are)
// and sets them beside what the sensor was known to hold. A sensor that restarted holds its
// EEPROM's sets again: the check says so, names the sets, rows and fields, and marks what the
// sensor lost as unsent edits, so that SEND puts each set back. It never sends by itself, and the
// user's own unsent edits stay.
class RestartCheck {
  public:
    RestartCheck(AppState& state, Link& link, UnsentEditMarks& marks, LinkEvents& events,
                 std::function<void(const CommandOutcome&)> tell);

    // True when the sensor holds what it was known to hold (or nothing was known).
    bool run();

  private:
    AppState& state_;
    Link& link_;
    UnsentEditMarks& marks_;
    LinkEvents& events_;
    std::function<void(const CommandOutcome&)> tell_;
};

}  // namespace kavrel
