#pragma once

#include <optional>
#include <string>

#include "window/widgets/dialogs.h"

namespace kavrel {

// The window's popups, passed on to the program's dialogs, except that a parameter file that
// the user already named (dropped on the window, picked from the recent files, given on the
// command line) answers the next parameter-file selection for loading. Opening such a file then
// runs the very flow of Open file..., with its texts, checks and remembered folder.
class GivenFileDialogs : public Dialogs {
  public:
    explicit GivenFileDialogs(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Answers the parameter-file selections made while it lives with `path`, then lets the
    // dialogs ask again.
    class Answer {
      public:
        Answer(GivenFileDialogs& dialogs, const std::string& path);
        ~Answer();
        Answer(const Answer&) = delete;
        Answer& operator=(const Answer&) = delete;

      private:
        GivenFileDialogs& dialogs_;
    };

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    std::optional<std::string> prompt(const std::string& title, const std::string& text,
                                      int maxLength) override;
    FileChoice selectFile(const FileRequest& request) override;

  private:
    Dialogs& dialogs_;
    std::optional<std::string> given_;
};

}  // namespace kavrel
