#pragma once

#include <map>
#include <string>

#include "core/files/file_kinds.h"

namespace kavrel {

struct AppState;

// The folders the file dialogs start in, one per kind of file, kept for the session and for the
// configuration file.
class FileFolders {
  public:
    explicit FileFolders(const AppState& state);

    // The folder a file dialog for `kind` starts in: the program's folder when the user may write
    // there; otherwise, as for a program installed system-wide, the folder last used for that kind
    // while it still exists, else the user's home folder.
    std::string dialogFolder(FileKind kind) const;

    // Keeps the folder of a chosen file for the next dialog of its kind and for the configuration
    // file.
    void remember(FileKind kind, const std::string& chosenPath);

    // The remembered folders, as the configuration file holds them.
    const std::map<FileKind, std::string>& all() const { return folders_; }
    void setAll(const std::map<FileKind, std::string>& folders) { folders_ = folders; }

  private:
    const AppState& state_;
    std::map<FileKind, std::string> folders_;
};

}  // namespace kavrel
