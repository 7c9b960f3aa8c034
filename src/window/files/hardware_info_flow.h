#pragma once

namespace kavrel {

class Dialogs;
class FileFolders;
class Link;
class StatusLine;
struct AppState;

// WriteHardwareInfoFile: fetches the sensor's hardware-information block and, when it came,
// asks for a path and writes the file with the identification data and both configurations.
// The status line tells how the exchange went; a file that cannot be written is reported in the
// last-command line, with the file and the reason.
void WriteHardwareInfoFile(AppState& state, Link& link, Dialogs& dialogs, FileFolders& folders,
                           StatusLine& status);

}  // namespace kavrel
