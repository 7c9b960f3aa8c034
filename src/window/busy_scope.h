#pragma once

#include "window/link_view.h"

namespace kavrel {

// Shows the busy cursor for as long as it lives.
class BusyScope {
  public:
    explicit BusyScope(LinkView& effects) : effects_(effects) { effects_.setBusyCursor(true); }
    ~BusyScope() { effects_.setBusyCursor(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    LinkView& effects_;
};

}  // namespace kavrel
