#pragma once

#include <string>

class QListWidget;

namespace kavrel {

// LISTlinkEvents beside the connection log: what the program itself did about the link (a
// server that closed the connection, a loop's cycle tried again, the reconnect's tries), each
// with its time, so the history stays after the status line has moved on. The oldest entries
// go once the list is full.
class LinkEvents {
  public:
    explicit LinkEvents(QListWidget* list);

    void add(const std::string& text);

    static constexpr int kMaxEntries = 1000;

  private:
    QListWidget* list_;
};

}  // namespace kavrel
