/*
 * Sets up the main menu, the command keys and file dropping for the window, and shows the guide
 * and About windows on request. Dropped and recent files both end in openParameterFile(), which
 * clicks the window's own open button while an Answer holds the path, so the file selection inside
 * that click receives it. The guide and About windows are created on first use, belong to the
 * window and are then reused.
 */
#include "window/desktop/desktop_basics.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include "window/desktop/about_box.h"
#include "window/desktop/file_drop.h"
#include "window/desktop/given_file_dialogs.h"
#include "window/desktop/guide_viewer.h"
#include "window/desktop/recent_files.h"
#include "window/desktop/shortcuts.h"

namespace kavrel {

// The callbacks made here and in buildMenu() capture this object, so it must live as long as the
// window can still trigger them. FileDrop is held by no member: the window is its parent and
// deletes it.
DesktopBasics::DesktopBasics(const DesktopControls& controls, GivenFileDialogs& given)
    : controls_(controls), given_(given) {
    buildMenu();
    new FileDrop(controls_.window,
                 [this](const QString& path) { openParameterFile(path.toStdString()); });
}

DesktopBasics::~DesktopBasics() = default;

void DesktopBasics::buildMenu() {
    QWidget& window = controls_.window;
    const DesktopControls& c = controls_;
    menu_ = new QMenu(&window);
    menu_->setObjectName(QStringLiteral("MENUmain"));
    menu_->addAction(buttonShortcut(window, c.openFile, KeyCommand::OpenFile));
    menu_->addAction(buttonShortcut(window, c.saveFile, KeyCommand::SaveFile));
    recentMenu_ = menu_->addMenu(QStringLiteral("Recent parameter files"));
    recentMenu_->setObjectName(QStringLiteral("MENUrecentFiles"));
    recent_ = std::make_unique<RecentFiles>(
        recentMenu_, [this](const std::string& path) { openParameterFile(path); });
    menu_->addSeparator();
    // These commands get their keys but no menu entry, so the returned actions are not kept.
    buttonShortcut(window, c.run, KeyCommand::Run);
    buttonShortcut(window, c.video, KeyCommand::Video);
    buttonShortcut(window, c.stop, KeyCommand::Stop);
    buttonShortcut(window, c.send, KeyCommand::Send);
    buttonShortcut(window, c.get, KeyCommand::Get);
    QAction* guide = buttonShortcut(window, c.guideButton, KeyCommand::Guide);
    guide->setText(QStringLiteral("User guide"));
    menu_->addAction(guide);
    QObject::connect(c.guideButton, &QAbstractButton::clicked, &window, [this] { showGuide(); });
    QAction* about = menu_->addAction(QStringLiteral("About KAVREL-Zezir"));
    about->setObjectName(QStringLiteral("ACTIONabout"));
    QObject::connect(about, &QAction::triggered, &window, [this] { showAbout(); });
    menu_->addSeparator();
    // Quit is the close box: the configuration is written and the link closed the same way.
    QAction* quit = windowShortcut(window, KeyCommand::Quit, QStringLiteral("Quit"));
    QObject::connect(quit, &QAction::triggered, &window, [&window] { window.close(); });
    menu_->addAction(quit);
    c.menuButton->setMenu(menu_);
    // A press opens the menu at once; the button has no action of its own.
    c.menuButton->setPopupMode(QToolButton::InstantPopup);
}

void DesktopBasics::openParameterFile(const std::string& path) {
    // Lives until the function returns, by whichever path, so the next ordinary Open asks the user
    // again.
    const GivenFileDialogs::Answer answer(given_, path);
    // The click itself, not its animation: the answer holds only while the click runs.
    QAbstractButton* open = controls_.openFile;
    // Leaving here also keeps the focus where it is when opening is not possible at the moment.
    if (!open->isEnabled()) return;
    // click() alone does not move the focus as a mouse press does. Moving it first lets a field
    // being edited see its focus-out before the file is opened.
    if (open->focusPolicy() & Qt::ClickFocus) open->setFocus(Qt::MouseFocusReason);
    open->click();
}

GuideViewer* DesktopBasics::showGuide() {
    // guide_ is a QPointer and turns null if the viewer is destroyed, so a new one is then made
    // instead of a dangling pointer being used.
    if (!guide_)
        guide_ = new GuideViewer(&controls_.window,
                                 userGuideCandidates(QCoreApplication::applicationDirPath()));
    guide_->show();
    // show() does nothing for a window already visible, perhaps behind others; raising and
    // activating bring it forward.
    guide_->raise();
    guide_->activateWindow();
    return guide_;
}

AboutBox* DesktopBasics::showAbout() {
    if (!about_) about_ = new AboutBox(&controls_.window);
    about_->show();
    about_->raise();
    about_->activateWindow();
    return about_;
}

}  // namespace kavrel
