#pragma once

namespace kavrel {

class Dialogs;
class FileFolders;
class Link;
class LinkView;
struct AppState;

// WriteHardwareInfoFile: fetches the sensor's hardware-information block and, when it came,
// asks for a path and writes the file with the identification data and both configurations.
// The status line tells the outcome; a file that cannot be written is reported as such.
void WriteHardwareInfoFile(AppState& state, Link& link, Dialogs& dialogs, FileFolders& folders,
                           LinkView& effects);

}  // namespace kavrel
