#pragma once

class QWidget;

namespace kavrel {

class ConnectionPage;
class Dialogs;
class FileFolders;
class Link;
class LoopReconnect;
class RecentFiles;
class StatusLine;
struct AppState;

// What the configuration file is read into and written from: AppState's link settings, the
// link's serial device map, the connection page, the loops' reconnect option, the file dialogs'
// folders, the recent parameter files and the main window's placement.
struct ConfigurationParts {
    AppState& state;
    Link& link;
    ConnectionPage& connection;
    LoopReconnect& reconnect;
    FileFolders& folders;
    RecentFiles& recent;
    QWidget& panel;
    StatusLine& status;
    Dialogs& dialogs;
};

// Why the settings are written.
enum class ConfigurationSave {
    Automatic,  // the window closes, or the connection page kept a change of its own
    Asked,      // the user accepted the settings (ACCEPT SETTINGS)
};

// Reads the configuration file at configPath into AppState, the connection page and the
// window's placement. A missing, unreadable or damaged file never stops the start: the link
// defaults stay, and the last-command line says why the file was not read. A file that exists
// but could not be read is kept from being replaced (configNotRead).
void readConfiguration(const ConfigurationParts& parts);

// Says again in the last-command line, when the configuration file could not be read, that this
// run's settings are not saved to it: start-up's own notes (a port that did not open) come after
// the reading and would hide it.
void remindUnreadConfiguration(const ConfigurationParts& parts);

// Takes the connection page's settings into AppState and writes them, the address list, the
// window's placement and the hardware type to configPath. A failed write leaves the old file
// whole and says so on the last-command line. A file that could not be read at start-up is
// written only when the user asked for it and confirms replacing it; otherwise the last-command
// line says that this run's settings are not saved, and why.
void writeConfiguration(const ConfigurationParts& parts,
                        ConfigurationSave why = ConfigurationSave::Automatic);

}  // namespace kavrel
