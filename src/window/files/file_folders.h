#pragma once

#include <map>
#include <string>

#include "core/files/file_kinds.h"

namespace kavrel {

// The folders the file dialogs start in, one per kind of file, kept for the session and for the
// configuration file.
class FileFolders {
  public:
    // The folder a file dialog for `kind` starts in: the folder last used for that kind while it
    // still exists, else the user's home folder; never a folder of the system (/usr/bin, /etc,
    // ...), where the program of a package lives and where not even root should put a sensor's
    // files.
    std::string dialogFolder(FileKind kind) const;

    // Keeps the folder of a chosen file for the next dialog of its kind and for the configuration
    // file.
    void remember(FileKind kind, const std::string& chosenPath);

    // The remembered folders, as the configuration file holds them.
    const std::map<FileKind, std::string>& all() const { return folders_; }
    void setAll(const std::map<FileKind, std::string>& folders) { folders_ = folders; }

  private:
    std::map<FileKind, std::string> folders_;
};

// True for the root folder and the folders the system keeps its programs, libraries, settings
// and kernel interfaces in (/usr, /bin, /sbin, /lib*, /etc, /boot, /dev, /proc, /sys, /run and
// /var's own), also when `path` reaches one through a link.
bool isSystemFolder(const std::string& path);

}  // namespace kavrel
