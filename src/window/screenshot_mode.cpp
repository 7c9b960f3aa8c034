#include "window/screenshot_mode.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include "window/acquisition/acquisition_screenshots.h"
#include "window/connection_page.h"
#include "window/desktop/desktop_screenshots.h"
#include "window/main_window.h"
#include "window/panel/compare_dialog.h"

namespace kavrel {

namespace {

bool savePage(MainWindow& window, MainPage page, const QString& path) {
    window.showMainPage(page);
    QCoreApplication::processEvents();
    return window.grab().save(path);
}

// The Compare dialog with an edit of the panel not yet sent, beside what the sensor holds.
bool saveCompareScreenshot(MainWindow& window, const QString& path) {
    auto* threshold = window.findChild<QSpinBox*>(QStringLiteral("NUMcorrthd"));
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

// The connection page with its list of serial devices open. The list is a window of its own, so
// the picture is taken from the screen where there is one to take it from.
bool saveDeviceListScreenshot(MainWindow& window, const QString& path) {
    window.showMainPage(MainPage::Connection);
    // The list belongs to the serial link's controls; over TCP they are shown for the picture.
    window.connectionPage().applyLinkKindVisibility(LinkKind::Rs232);
    auto* devices = window.findChild<QComboBox*>(QStringLiteral("DROPserialDevices"));
    devices->showPopup();
    // The window system needs a moment to put the list on the screen.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    const QRect frame = window.frameGeometry();
    QPixmap picture;
    if (QScreen* screen = window.screen())
        picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (picture.isNull()) picture = window.grab();
    devices->hidePopup();
    window.connectionPage().applyLinkKindVisibility(window.state().linkKind);
    return picture.save(path);
}

}  // namespace

bool takeScreenshots(MainWindow& window, const std::string& directory) {
    const QDir dir(QString::fromStdString(directory));
    bool saved = savePage(window, MainPage::PA1, dir.filePath(QStringLiteral("main-pa1.png")));
    saved = savePage(window, MainPage::PA2, dir.filePath(QStringLiteral("main-pa2.png"))) && saved;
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
    saved = saveDeviceListScreenshot(
                window, dir.filePath(QStringLiteral("connection-ports-reconnect.png"))) &&
            saved;
    // The display pages as they look while video mode runs against the sensor.
    saved = takeVideoScreenshots(window, directory) && saved;
    saved = takeDesktopScreenshots(window.desktop(), directory) && saved;
    // Run last: the sensor's RAM now holds the sets the display pages were taken with.
    saved = saveCompareScreenshot(window, dir.filePath(QStringLiteral("compare.png"))) && saved;
    return saved;
}

}  // namespace kavrel
