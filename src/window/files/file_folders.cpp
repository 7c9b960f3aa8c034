#include "window/files/file_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

#include "window/main_window.h"

namespace kavrel {

namespace {

// The remembered folders live as long as the window, as a child of it.
class FileFolderMemory : public QObject {
  public:
    explicit FileFolderMemory(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("FileFolderMemory"));
    }
    std::map<FileKind, std::string> folders;
};

FileFolderMemory& memoryOf(MainWindow& window) {
    for (QObject* child : window.children())
        if (auto* memory = dynamic_cast<FileFolderMemory*>(child)) return *memory;
    return *new FileFolderMemory(&window);
}

bool isWritableFolder(const std::string& path) {
    const QFileInfo folder(QString::fromStdString(path));
    return folder.isDir() && folder.isWritable();
}

}  // namespace

std::string fileDialogFolder(MainWindow& window, FileKind kind) {
    const std::string& programDir = window.state().projectDir;
    if (isWritableFolder(programDir)) return programDir;
    const auto& folders = memoryOf(window).folders;
    if (const auto last = folders.find(kind);
        last != folders.end() && QFileInfo(QString::fromStdString(last->second)).isDir())
        return last->second;
    return QDir::homePath().toStdString();
}

void rememberFileFolder(MainWindow& window, FileKind kind, const std::string& chosenPath) {
    const QString folder = QFileInfo(QString::fromStdString(chosenPath)).absolutePath();
    memoryOf(window).folders[kind] = folder.toStdString();
}

std::map<FileKind, std::string> fileFolders(MainWindow& window) {
    return memoryOf(window).folders;
}

void setFileFolders(MainWindow& window, const std::map<FileKind, std::string>& folders) {
    memoryOf(window).folders = folders;
}

}  // namespace kavrel
