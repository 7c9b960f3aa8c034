#pragma once

#include "window/link_view.h"

namespace kavrel {

// Shows the busy cursor for as long as it lives.
class BusyScope {
  public:
    explicit BusyScope(LinkView& view) : view_(view) { view_.setBusyCursor(true); }
    ~BusyScope() { view_.setBusyCursor(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    LinkView& view_;
};

}  // namespace kavrel
