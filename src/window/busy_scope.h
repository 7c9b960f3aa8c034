#pragma once

#include "link/link_effects.h"

namespace kavrel {

// Shows the busy cursor for as long as it lives.
class BusyScope {
  public:
    explicit BusyScope(LinkEffects& effects) : effects_(effects) { effects_.setBusyCursor(true); }
    ~BusyScope() { effects_.setBusyCursor(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    LinkEffects& effects_;
};

}  // namespace kavrel
