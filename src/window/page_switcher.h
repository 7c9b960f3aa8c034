#pragma once

#include "core/config/panel_controls.h"

namespace kavrel {

// Pages of TABmain by index: the one tab order, as the panel's control table knows it.
using MainPage = PanelPage;

// What brings a page of TABmain to the front.
class PageSwitcher {
  public:
    virtual ~PageSwitcher() = default;

    virtual void showMainPage(MainPage page) = 0;
};

}  // namespace kavrel
