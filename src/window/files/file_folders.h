#pragma once

#include <map>
#include <string>

#include "core/files/file_kinds.h"

namespace kavrel {

class MainWindow;

// The folder a file dialog for `kind` starts in: the program's folder when the user may write
// there; otherwise, as for a program installed system-wide, the folder last used for that kind
// while it still exists, else the user's home folder.
std::string fileDialogFolder(MainWindow& window, FileKind kind);

// Keeps the folder of a chosen file for the next dialog of its kind and for the configuration
// file.
void rememberFileFolder(MainWindow& window, FileKind kind, const std::string& chosenPath);

// The remembered folders, as the configuration file holds them.
std::map<FileKind, std::string> fileFolders(MainWindow& window);
void setFileFolders(MainWindow& window, const std::map<FileKind, std::string>& folders);

}  // namespace kavrel
