#pragma once

class QWidget;

namespace kavrel {

class ConnectionPage;
class FileFolders;
class Link;
class LinkView;
class LoopReconnect;
struct AppState;

// What the configuration file is read into and written from: AppState's link settings, the
// link's serial device map, the connection page, the loops' reconnect option, the file dialogs'
// folders and the main window's placement.
struct ConfigurationParts {
    AppState& state;
    Link& link;
    ConnectionPage& connection;
    LoopReconnect& reconnect;
    FileFolders& folders;
    QWidget& panel;
    LinkView& effects;
};

// Reads the configuration file at configPath into AppState, the connection page and the
// window's placement. A missing, unreadable or damaged file never stops the start: the link
// defaults stay, and the connection log says why the file was not read.
void readConfiguration(const ConfigurationParts& parts);

// Takes the connection page's settings into AppState and writes them, the address list, the
// window's placement and the hardware type to configPath. A failed write leaves the old file
// whole and says so in the status line.
void writeConfiguration(const ConfigurationParts& parts);

}  // namespace kavrel
