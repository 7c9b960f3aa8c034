#include "window/screenshot_mode.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QSpinBox>

#include "window/acquisition/acquisition_screenshots.h"
#include "window/panel/compare_dialog.h"
#include "window/connection_page.h"
#include "window/main_window.h"

namespace kavrel {

namespace {

bool savePage(MainWindow& window, MainPage page, const QString& path) {
    window.showMainPage(page);
    QCoreApplication::processEvents();
    return window.grab().save(path);
}

// The Compare dialog with an edit of the panel not yet sent, beside what the sensor holds.
bool saveCompareScreenshot(MainWindow& window, const QString& path) {
    QSpinBox* threshold = window.pa1.NUMcorrthd;
    threshold->setValue(threshold->value() + 5);
    CompareDialog& compare = window.compare();
    compare.CC_BTNCompare(Event::Commit);
    compare.CC_BTNcompareReadRam(Event::Commit);
    compare.CC_BTNcompareReadEeprom(Event::Commit);
    QDialog* dialog = compare.dialog();
    dialog->findChild<QAbstractButton*>(QStringLiteral("CHKcompareOnlyDiffering"))->click();
    QCoreApplication::processEvents();
    const bool saved = dialog->grab().save(path);
    dialog->hide();
    return saved;
}

}  // namespace

bool takeScreenshots(MainWindow& window, const std::string& directory) {
    const QDir dir(QString::fromStdString(directory));
    bool saved = savePage(window, MainPage::Pa1, dir.filePath(QStringLiteral("main-pa1.png")));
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
    // Run last: the sensor's RAM now holds the sets the display pages were taken with.
    saved = saveCompareScreenshot(window, dir.filePath(QStringLiteral("compare.png"))) && saved;
    return saved;
}

}  // namespace kavrel
