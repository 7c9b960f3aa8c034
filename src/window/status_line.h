#pragma once

#include <string>
#include <string_view>

class QColor;

namespace kavrel {

// The window's two lines of text: the status line STRINGstatus, which carries the specified
// texts only, and the last-command line STRINGlastCommand, which carries the texts of ours.
class StatusLine {
  public:
    virtual ~StatusLine() = default;

    // The status line STRINGstatus shows this text.
    virtual void showStatus(const std::string& text) = 0;
    // Text colour of the status line and the connection log.
    virtual void setMessageColour(const QColor& colour) = 0;
    // STRINGlastCommand for a command that needs no link (a file, REC): `text` is what it said.
    virtual void showCommandOutcome(std::string_view command, bool ok, const std::string& text) = 0;
    // STRINGlastCommand shows a text of ours that belongs to no command (unsent edits dropped, a
    // value refused), red when `refused`.
    virtual void showNote(const std::string& text, bool refused) = 0;
};

}  // namespace kavrel
