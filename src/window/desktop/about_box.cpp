/*
 * Gathers version facts about the program and its libraries and shows them in two forms: an HTML
 * table in a dialog and plain lines for the clipboard. aboutFacts() combines values fixed at build
 * time with what is found in the running process. The dialog keeps the set it got at construction,
 * so table and copied text agree. revisionText() and qcustomplotText() word the empty cases for
 * both forms, while HTML escaping is added only for the dialog's labels.
 */
#include "window/desktop/about_box.h"

#include <link.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QtGlobal>

#include "program_version.h"
#include "qcustomplot.h"
#include "ui_about_box.h"

namespace kavrel {

namespace {

// QCustomPlot has no call that tells its version at run time; the shared library the program
// loaded names it in its file name (libQCustomPlotQt6.so.2.1.0).
QString loadedQCustomPlot() {
    // Stays empty when no loaded object matches, which qcustomplotText() words as "built in".
    QString found;
    // The callback must convert to a plain C function pointer, so the lambda captures nothing and
    // hands its result back through the data pointer.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            // Only the file name is tested, so a directory called qcustomplot on the path does not
            // count as a match.
            if (!QFileInfo(name).fileName().contains(QStringLiteral("qcustomplot"),
                                                     Qt::CaseInsensitive))
                return 0;
            *static_cast<QString*>(data) = QFileInfo(name).canonicalFilePath();
            // A non-zero return ends the walk, so the first match wins. The canonical path has its
            // symbolic links resolved, which brings out the file name carrying the full version.
            return 1;
        },
        &found);
    return found;
}

// Both parts are escaped here, so callers pass raw text; a path holding "&" or "<" shows as
// written.
QString htmlLine(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
        .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

QString revisionText(const AboutFacts& facts) {
    return facts.revision.isEmpty() ? QStringLiteral("not known (not built from a git checkout)")
                                    : facts.revision;
}

// With a shared library this gives, for example, "2.1.0, loaded from " and the path.
QString qcustomplotText(const AboutFacts& facts) {
    return facts.qcustomplotLibrary.isEmpty()
               ? facts.qcustomplotBuilt + QStringLiteral(" (built in)")
               : facts.qcustomplotBuilt + QStringLiteral(", loaded from ") +
                     facts.qcustomplotLibrary;
}

}  // namespace

AboutFacts aboutFacts() {
    AboutFacts facts;
    facts.program = QStringLiteral("KAVREL-Zezir");
    facts.version = QString::fromUtf8(kProgramVersionNumber);
    facts.revision = QString::fromUtf8(kProgramRevision);
    facts.licence = QStringLiteral("GPL-3.0-or-later");
    // qVersion() asks the Qt library in use, QT_VERSION_STR comes from the headers compiled
    // against; the two differ once the shared library is exchanged after the build.
    facts.qtRunning = QString::fromLatin1(qVersion());
    facts.qtBuilt = QStringLiteral(QT_VERSION_STR);
    facts.qcustomplotBuilt = QStringLiteral(QCUSTOMPLOT_VERSION_STR);
    facts.qcustomplotLibrary = loadedQCustomPlot();
    return facts;
}

QString aboutText(const AboutFacts& facts) {
    // One arg() call with all seven strings replaces them in a single pass, so a "%1" inside a
    // path is left alone.
    return QStringLiteral(
               "%1 %2\nGit revision: %3\nLicence: %4\nQt: %5 (built with %6)\nQCustomPlot: %7\n")
        .arg(facts.program, facts.version, revisionText(facts), facts.licence, facts.qtRunning,
             facts.qtBuilt, qcustomplotText(facts));
}

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AboutBox>()), facts_(aboutFacts()) {
    // Creates the widgets that every later line fills or connects, so it has to come first.
    ui_->setupUi(this);
    ui_->PICTaboutLogo->setPixmap(QPixmap(QStringLiteral(":/kavrel/kavrel_logo.png")));
    ui_->TEXTaboutProgram->setText(
        QStringLiteral("<h2>%1 %2</h2><p>Set-up and monitoring of KAVREL-Series optical line "
                       "sensors.</p>")
            .arg(facts_.program.toHtmlEscaped(), facts_.version.toHtmlEscaped()));
    ui_->TEXTaboutDetails->setText(
        QStringLiteral("<table cellspacing=\"4\">") +
        htmlLine(QStringLiteral("Version"), facts_.version) +
        htmlLine(QStringLiteral("Git revision"), revisionText(facts_)) +
        htmlLine(QStringLiteral("Licence"), facts_.licence) +
        htmlLine(QStringLiteral("Qt"), facts_.qtRunning + QStringLiteral(" (built with ") +
                                           facts_.qtBuilt + QStringLiteral(")")) +
        htmlLine(QStringLiteral("QCustomPlot"), qcustomplotText(facts_)) +
        QStringLiteral("</table>"));
    ui_->TEXTaboutLicence->setText(QStringLiteral(
        "<p>This program is free software: you can redistribute it and/or modify it under the "
        "terms of the GNU General Public License as published by the Free Software Foundation, "
        "either version 3 of the License, or (at your option) any later version. It comes with "
        "no warranty. It uses QCustomPlot (GPL-3) and Qt (LGPL-3).</p>"));
    connect(ui_->BTNaboutClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->BTNaboutCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(aboutText(facts_)); });
}

// Defined here because deleting Ui::AboutBox through the unique_ptr needs the complete type, which
// the header only declares.
AboutBox::~AboutBox() = default;

}  // namespace kavrel
