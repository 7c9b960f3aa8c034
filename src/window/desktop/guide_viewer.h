#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

namespace Ui {
class GuideViewer;
}

namespace kavrel {

// Where the user guide may be, in the order it is looked for: beside the program as installed
// and as built (bin/../share/doc/kavrel-zezir/USER_GUIDE.md), then in the system's data folders.
QStringList userGuideCandidates(const QString& programDir);

// The anchor a heading gets, as the guide's own links name it ("3. Connecting" is
// "3-connecting").
QString headingAnchor(const QString& heading);

// The user guide in a window of its own, beside the main window, rendered from its Markdown.
class GuideViewer : public QDialog {
    Q_OBJECT

  public:
    GuideViewer(QWidget* parent, const QStringList& candidates);
    ~GuideViewer() override;

    // The guide file shown; empty when none was found.
    const QString& guidePath() const { return path_; }

  private:
    void load(const QStringList& candidates);
    void nameHeadings();
    void fitPictures();
    void findNext();

    std::unique_ptr<Ui::GuideViewer> ui_;
    QString path_;
};

}  // namespace kavrel
