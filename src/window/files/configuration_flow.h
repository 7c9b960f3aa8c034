#pragma once

namespace kavrel {

class MainWindow;

// Reads the configuration file at configPath into AppState, the connection page and the
// window's placement. A missing, unreadable or damaged file never stops the start: the link
// defaults stay, and the connection log says why the file was not read.
void readConfiguration(MainWindow& window);

// Takes the connection page's settings into AppState and writes them, the address list, the
// window's placement and the hardware type to configPath. A failed write leaves the old file
// whole and says so in the status line.
void writeConfiguration(MainWindow& window);

}  // namespace kavrel
