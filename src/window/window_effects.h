#pragma once

#include <string>
#include <string_view>

#include "core/config/panel_controls.h"
#include "window/link_view.h"

class QColor;
class QRect;
class QWidget;

namespace kavrel {

// Pages of TABmain by index: the one tab order, as the panel's control table knows it.
using MainPage = PanelPage;

// What the window's components do to the frame they share: the link's effects (status line,
// connection log, busy cursor, ...) and the help popup, the message colour, the main page in front,
// the commands that need a sensor and the last-command line. The main window implements it; a
// component touches the frame only through it.
class WindowEffects : public LinkView {
  public:
    // ShowHelp: the help popup with its top-left corner at (left, top) in panel coordinates.
    virtual void ShowHelp(int top, int left, const std::string& text) = 0;
    // Help beside a control: top = control top + dy, left = control right + dx.
    virtual void showHelpBeside(const QWidget* control, int dy, int dx,
                                const std::string& text) = 0;
    // A control's rectangle in panel coordinates.
    virtual QRect boundsInPanel(const QWidget* control) const = 0;
    // Text colour of the status line and the connection log.
    virtual void setMessageColour(const QColor& colour) = 0;
    virtual void showMainPage(MainPage page) = 0;
    // Enables (true) or dims the commands that need a sensor.
    virtual void enableSensorCommands(bool enabled) = 0;
    // STRINGlastCommand for a command that needs no link (a file, REC): `text` is what it said.
    virtual void showCommandOutcome(std::string_view command, bool ok, const std::string& text) = 0;
    // STRINGlastCommand shows a text of ours that belongs to no command (unsent edits dropped, a
    // value refused), red when `refused`.
    virtual void showNote(const std::string& text, bool refused) = 0;
};

}  // namespace kavrel
