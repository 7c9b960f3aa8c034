#include "window/files/file_folders.h"

#include <QDir>
#include <QFileInfo>

#include "core/state/app_state.h"

namespace kavrel {

namespace {

bool isWritableFolder(const std::string& path) {
    const QFileInfo folder(QString::fromStdString(path));
    return folder.isDir() && folder.isWritable();
}

}  // namespace

FileFolders::FileFolders(const AppState& state) : state_(state) {}

std::string FileFolders::dialogFolder(FileKind kind) const {
    const std::string& programDir = state_.projectDir;
    if (isWritableFolder(programDir)) return programDir;
    if (const auto last = folders_.find(kind);
        last != folders_.end() && QFileInfo(QString::fromStdString(last->second)).isDir())
        return last->second;
    return QDir::homePath().toStdString();
}

void FileFolders::remember(FileKind kind, const std::string& chosenPath) {
    const QString folder = QFileInfo(QString::fromStdString(chosenPath)).absolutePath();
    folders_[kind] = folder.toStdString();
}

}  // namespace kavrel
