#pragma once

#include <string>

#include "core/protocol/operation_result.h"
#include "link/link.h"

namespace kavrel {

// What the window shows of the link and of what the sensor operations bring back: the link's
// signals arrive here (its status text at `StatusLine::showStatus`), and a caller hands an
// operation's view over once the operation returned.
class LinkView {
  public:
    virtual ~LinkView() = default;

    // Appends text to the connection log TEXTBOXconnectionLog; the text carries its own line
    // breaks.
    virtual void appendConnectionLog(const std::string& text) = 0;
    // Modal message popup; returns when the user has closed it.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    virtual void setBusyCursor(bool on) = 0;
    // ShowLinkState: status line and connection log colour, and the commands that need the
    // sensor dimmed for Error.
    virtual void showLinkState(LinkState state) = 0;
    // Enables (true) or dims the commands that need a sensor.
    virtual void enableSensorCommands(bool enabled) = 0;
    // LISTlinkEvents gets a line: what the program itself did about the link, a text of its own
    // that the specified controls do not carry.
    virtual void noteLinkEvent(const std::string& text) = 0;
    // What an operation brought back for the window: a set to show, a taught row, the variant's
    // power controls, the video axis, the firmware text, the connection page after a failed echo.
    virtual void showOperationView(const OperationView& view) = 0;
};

// NUMcomPortIndicator shows `port`: every open of a COM port shows its number first.
inline void showComPortOf(LinkView& view, int port) {
    OperationView opened;
    opened.comPort = port;
    view.showOperationView(opened);
}

}  // namespace kavrel
