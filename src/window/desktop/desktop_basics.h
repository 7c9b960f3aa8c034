#pragma once

#include <QPointer>
#include <memory>
#include <string>

class QAbstractButton;
class QMenu;
class QToolButton;
class QWidget;

namespace kavrel {

class AboutBox;
class GivenFileDialogs;
class GuideViewer;
class RecentFiles;

// The window's controls that the desktop additions reach: the menu and guide buttons of ours,
// and the command buttons their keys press.
struct DesktopControls {
    QWidget& window;
    QToolButton* menuButton;
    QAbstractButton* guideButton;
    QAbstractButton* openFile;
    QAbstractButton* saveFile;
    QAbstractButton* run;
    QAbstractButton* video;
    QAbstractButton* stop;
    QAbstractButton* send;
    QAbstractButton* get;
};

// What a desktop program offers beside the window's own flows: the menu (parameter files, recent
// files, the guide, About, quit), the command keys, the user guide and the About box, and
// parameter files opened by dropping them or naming them at start.
class DesktopBasics {
  public:
    DesktopBasics(const DesktopControls& controls, GivenFileDialogs& given);
    ~DesktopBasics();

    RecentFiles& recent() { return *recent_; }
    // Opens `path` as Open file... does, as if the user had chosen it in its dialog.
    void openParameterFile(const std::string& path);
    // Each shows its window and returns it.
    GuideViewer* showGuide();
    AboutBox* showAbout();

  private:
    void buildMenu();

    DesktopControls controls_;
    GivenFileDialogs& given_;
    QMenu* menu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::unique_ptr<RecentFiles> recent_;
    QPointer<GuideViewer> guide_;
    QPointer<AboutBox> about_;
};

}  // namespace kavrel
