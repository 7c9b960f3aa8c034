#pragma once

#include <string>

class QListWidget;

namespace kavrel {

// LISTlinkEvents on the connection page: what the program itself noticed about the link and the
// sensor (a sensor that came back without its sets), each with the time, newest last. Its own
// list, so the specified connection log keeps only the specified texts.
class LinkEventList {
  public:
    explicit LinkEventList(QListWidget* list);

    void add(const std::string& text);

    // A long session keeps the latest events only.
    static constexpr int kMaxEvents = 500;

  private:
    QListWidget* list_;
};

}  // namespace kavrel
