/*
 * Forwards popups to the wrapped dialogs, but answers a parameter-file selection itself while an
 * Answer object has set given_. The Answer's lifetime bounds this, so it must enclose the call
 * that leads to selectFile().
 */
#include "window/desktop/given_file_dialogs.h"

namespace kavrel {

namespace {

// The selection of Open file... and of GET with the FILE target.
bool choosesParameterFileToLoad(const FileRequest& request) {
    return !request.forSaving && request.filter == "*.ini";
}

}  // namespace

GivenFileDialogs::Answer::Answer(GivenFileDialogs& dialogs, const std::string& path)
    : dialogs_(dialogs) {
    dialogs_.given_ = path;
}

GivenFileDialogs::Answer::~Answer() {
    // Answers do not nest: the end of an inner one clears the path for the outer one too.
    dialogs_.given_.reset();
}

void GivenFileDialogs::message(const std::string& title, const std::string& text) {
    dialogs_.message(title, text);
}

bool GivenFileDialogs::confirm(const std::string& title, const std::string& text) {
    return dialogs_.confirm(title, text);
}

std::optional<std::string> GivenFileDialogs::prompt(const std::string& title,
                                                    const std::string& text, int maxLength) {
    return dialogs_.prompt(title, text, maxLength);
}

FileChoice GivenFileDialogs::selectFile(const FileRequest& request) {
    // The path is not used up, so each matching selection during one Answer gets it. Save requests
    // and other filters still reach the real dialog.
    if (given_ && choosesParameterFileToLoad(request)) return {1, *given_};
    return dialogs_.selectFile(request);
}

}  // namespace kavrel
