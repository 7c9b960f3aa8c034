#pragma once

#include <string>

#include "core/state/app_state.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

class FileFolders;
class StatusLine;

// The file selection of Send and Get with the File target, in the folder parameter files are
// chosen in; the folder of a chosen file is kept for the next selection.
FileChoice chooseParameterFile(Dialogs& dialogs, FileFolders& folders, bool forSaving);

// What a parameter file step came to: whether it did its work, and what the last-command line
// tells of it: the status line's text, or, where the file could not be written or read, the file
// and why, together with what the text held that could not be taken as it stood (values cut to
// 16 bits, lines not read).
struct ParameterFileStep {
    bool ok = false;
    std::string said;
};

// Send with the File target: asks for a path, asks before replacing an existing file and saves
// both sets with their teach tables. A file that cannot be written shows "Parameter saving to
// file failed!" and the old file stays whole.
ParameterFileStep saveParameterFileFlow(AppState& state, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status);

// Get with the File target: asks for a file and reads both sets and teach tables from it. A file
// that cannot be read, or that holds no parameter sections (the file of another program),
// changes no record and shows "Parameter not read from file!".
ParameterFileStep loadParameterFileFlow(AppState& state, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status);

}  // namespace kavrel
