#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The window tests draw nothing on a screen: Qt's offscreen platform unless told otherwise. Its
// screen is as large as a desktop monitor's (1280 x 1024), so a window at its default size fits
// it as it does on a user's desk; the fit to a smaller screen is tested by resizing the window.
int main(int argc, char** argv) {
    QTemporaryDir screenConfig;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        qgetenv("QT_QPA_PLATFORM") == QByteArrayLiteral("offscreen")) {
        const QString path = QDir(screenConfig.path()).filePath(QStringLiteral("screen.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1280,
                           "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96,
                           "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
