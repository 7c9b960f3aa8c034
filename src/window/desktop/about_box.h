#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class AboutBox;
}

namespace kavrel {

// What the program is and what it runs with, as a report about it needs: program, version, git
// revision, licence, and the Qt and QCustomPlot libraries loaded.
struct AboutFacts {
    QString program;
    QString version;
    QString revision;  // empty outside a git checkout
    QString licence;
    QString qtRunning;
    QString qtBuilt;
    QString qcustomplotBuilt;
    QString qcustomplotLibrary;  // the shared library file loaded, empty when linked in
};

AboutFacts aboutFacts();

// The facts as plain lines, as "Copy details" puts them on the clipboard.
QString aboutText(const AboutFacts& facts);

class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent);
    ~AboutBox() override;

  private:
    std::unique_ptr<Ui::AboutBox> ui_;
    AboutFacts facts_;
};

}  // namespace kavrel
