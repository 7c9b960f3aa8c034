#pragma once

#include <string>

class QRect;
class QWidget;

namespace kavrel {

// Where the help popup opens: the panel's coordinates, in which a control's help is placed.
class HelpPlacement {
  public:
    virtual ~HelpPlacement() = default;

    // ShowHelp: the help popup with its top-left corner at (left, top) in panel coordinates.
    virtual void ShowHelp(int top, int left, const std::string& text) = 0;
    // Help beside a control: top = control top + dy, left = control right + dx.
    virtual void showHelpBeside(const QWidget* control, int dy, int dx,
                                const std::string& text) = 0;
    // A control's rectangle in panel coordinates.
    virtual QRect boundsInPanel(const QWidget* control) const = 0;
};

}  // namespace kavrel
