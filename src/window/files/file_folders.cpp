/*
 * Chooses and remembers the folder in which a file dialog starts, per kind of file. remember
 * stores a folder unchecked; dialogFolder tests it on use, so one that has vanished or lies in a
 * system tree is passed over for the home folder, then the temporary one.
 */
#include "window/files/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kavrel {

namespace {

namespace fs = std::filesystem;

// Of /var only these subfolders are listed, so a folder such as /var/tmp stays usable.
constexpr std::array<std::string_view, 18> kSystemTrees = {
    "/usr",    "/bin",     "/sbin",      "/lib",     "/lib32",     "/lib64",
    "/libx32", "/etc",     "/boot",      "/dev",     "/proc",      "/sys",
    "/run",    "/var/lib", "/var/cache", "/var/log", "/var/spool", "/var/backups"};

bool isUsableFolder(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isDir() &&
           !isSystemFolder(path);
}

}  // namespace

bool isSystemFolder(const std::string& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists; the rest may be missing. On an error the
    // path as given is compared instead.
    const fs::path real = fs::weakly_canonical(fs::absolute(path, error), error);
    const std::string text = (error ? fs::path(path) : real).lexically_normal().string();
    if (text == "/") return true;
    for (const std::string_view tree : kSystemTrees) {
        if (!text.starts_with(tree)) continue;
        // The match must end at a folder boundary: /usr/bin falls under /usr, /usrdata does not.
        // That is why /lib32 and /lib64 have entries besides /lib.
        if (text.size() == tree.size() || text[tree.size()] == '/') return true;
    }
    return false;
}

std::string FileFolders::dialogFolder(FileKind kind) const {
    if (const auto last = folders_.find(kind);
        last != folders_.end() && isUsableFolder(last->second))
        return last->second;
    const std::string home = QDir::homePath().toStdString();
    if (isUsableFolder(home)) return home;
    return QDir::tempPath().toStdString();
}

void FileFolders::remember(FileKind kind, const std::string& chosenPath) {
    const QString folder = QFileInfo(QString::fromStdString(chosenPath)).absolutePath();
    folders_[kind] = folder.toStdString();
}

}  // namespace kavrel
