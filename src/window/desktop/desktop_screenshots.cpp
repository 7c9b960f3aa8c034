/*
 * Shows the About box and the guide through DesktopBasics, saves each as a PNG and closes it
 * again. Both pictures are attempted even if the first fails, and the result is true only when
 * both were saved.
 */
#include "window/desktop/desktop_screenshots.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

#include "window/desktop/about_box.h"
#include "window/desktop/desktop_basics.h"
#include "window/desktop/guide_viewer.h"

namespace kavrel {

namespace {

bool saveDialog(QDialog* dialog, const QString& path) {
    // Lets the pending show and layout events run before the window is grabbed.
    QCoreApplication::processEvents();
    const bool saved = dialog != nullptr && dialog->grab().save(path);
    if (dialog != nullptr) dialog->close();
    return saved;
}

}  // namespace

bool takeDesktopScreenshots(DesktopBasics& desktop, const std::string& directory) {
    const QDir dir(QString::fromStdString(directory));
    bool saved = saveDialog(desktop.showAbout(), dir.filePath(QStringLiteral("about.png")));
    // saveDialog() stands left of the && so that it runs whatever the first result was.
    saved = saveDialog(desktop.showGuide(), dir.filePath(QStringLiteral("guide.png"))) && saved;
    return saved;
}

}  // namespace kavrel
