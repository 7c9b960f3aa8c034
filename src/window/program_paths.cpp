#include "window/program_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kavrel {

ProgramPaths programPaths() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QString configDir = programDir;
    if (!QFileInfo(programDir).isWritable()) {
        configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QDir().mkpath(configDir);
    }
    return {programDir.toStdString(),
            QDir(configDir).filePath(QString::fromLatin1(kConfigFileName)).toStdString()};
}

}  // namespace kavrel
