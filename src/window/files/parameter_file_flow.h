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

// Send with the File target: asks for a path, asks before replacing an existing file and saves
// both sets with their teach tables. The status line tells the outcome; a file that cannot be
// written is reported as such and the old file stays whole. Returns true when the file was saved.
bool saveParameterFileFlow(AppState& state, Dialogs& dialogs, FileFolders& folders,
                           StatusLine& status);

// What a parameter file read came to: whether the records were read, and what the text held
// that could not be taken as it stood (values cut to 16 bits, lines not read), for the
// last-command line; empty when all was read.
struct ParameterFileLoad {
    bool read = false;
    std::string remarks;
};

// Get with the File target: asks for a file and reads both sets and teach tables from it. A file
// that cannot be read, or that holds no parameter sections (the file of another program),
// changes no record and says so.
ParameterFileLoad loadParameterFileFlow(AppState& state, Dialogs& dialogs, FileFolders& folders,
                                        StatusLine& status);

}  // namespace kavrel
