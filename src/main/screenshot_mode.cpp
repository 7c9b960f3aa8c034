/*
 * Shows the main window's pages one after another and saves each as a PNG in the given directory,
 * then triggers a connect and saves the connection page again before the video pages follow. The
 * result is true only if every picture was saved.
 */
#include "main/screenshot_mode.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

#include "acquisition/acquisition_screenshots.h"
#include "link/connection_page.h"
#include "main/main_window.h"

namespace kavrel {

namespace {

bool savePage(MainWindow& window, MainPage page, const QString& path) {
    window.showMainPage(page);
    // Lets the events pending after the page switch run before the window is grabbed.
    QCoreApplication::processEvents();
    return window.grab().save(path);
}

}  // namespace

bool takeScreenshots(MainWindow& window, const std::string& directory) {
    const QDir dir(QString::fromStdString(directory));
    bool saved = savePage(window, MainPage::Pa1, dir.filePath(QStringLiteral("main-pa1.png")));
    // savePage stands before && so that it runs even when an earlier picture failed; the other way
    // round, one failure would skip the rest.
    saved = savePage(window, MainPage::Pa2, dir.filePath(QStringLiteral("main-pa2.png"))) && saved;
    saved = savePage(window, MainPage::TeachTable,
                     dir.filePath(QStringLiteral("main-teach-table.png"))) &&
            saved;
    saved = savePage(window, MainPage::Connection,
                     dir.filePath(QStringLiteral("main-connection.png"))) &&
            saved;
    window.connectionPage().CC_CBTNTryToConnect(Event::LeftClick);
    window.connectionPage().CC_CBTNTryToConnect(Event::Commit);
    saved = savePage(window, MainPage::Connection,
                     dir.filePath(QStringLiteral("connection-after-connect.png"))) &&
            saved;
    // The display pages as they look while video mode runs against the sensor.
    saved = takeVideoScreenshots(window, directory) && saved;
    return saved;
}

}  // namespace kavrel
