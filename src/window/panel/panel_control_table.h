#pragma once

#include <array>

#include "core/config/panel_controls.h"

class QWidget;

namespace kavrel {

// The panel's controls by id, found once by their object names and checked against the kind the
// control table gives them. A control that is missing, named twice or of another kind (a ring
// that became a spin box in the form) stops the start with its name, instead of leaving a
// callback that never fires or a cast to the wrong class.
class PanelControlTable {
  public:
    // Throws std::logic_error naming the first control that does not fit.
    explicit PanelControlTable(QWidget& root);

    QWidget* operator[](PanelControl id) const;

  private:
    std::array<QWidget*, kPanelControlCount> controls_{};
};

// The one widget of object name `name` under `root`; throws std::logic_error naming it when
// there is none or more than one.
QWidget* requireNamedWidget(QWidget& root, const char* name);

}  // namespace kavrel
