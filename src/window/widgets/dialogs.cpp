/*
 * Shows the program's modal questions and file choosers through Qt, converting between std::string
 * and QString at the border. Each call blocks until the user answers and returns the answer as a
 * plain value.
 */
#include "window/widgets/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kavrel {

namespace {
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

void QtDialogs::message(const std::string& title, const std::string& text) {
    QMessageBox::information(parent_, qs(title), qs(text));
}

// No is the default button, so pressing Enter at once, like closing the box, gives false.
bool QtDialogs::confirm(const std::string& title, const std::string& text) {
    return QMessageBox::question(parent_, qs(title), qs(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::prompt(const std::string& title, const std::string& text,
                                             int maxLength) {
    // Built by hand because the line edit must be reached to limit its length. Accepting an empty
    // text counts as cancelling.
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(qs(title));
    dialog.setLabelText(qs(text));
    dialog.setInputMode(QInputDialog::TextInput);
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty()) return std::nullopt;
    return dialog.textValue().toStdString();
}

FileChoice QtDialogs::selectFile(const FileRequest& request) {
    const QString start = QDir(qs(request.directory)).filePath(qs(request.defaultName));
    QString filter = qs(request.filter);
    // A filter of "*.ini" becomes "*.ini;;*", which offers all files as a second choice.
    if (!request.restrictToFilter) filter += QStringLiteral(";;*");
    // The callers ask before replacing a file themselves, where they want to.
    const QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
    const QString path = request.forSaving
                             ? QFileDialog::getSaveFileName(parent_, qs(request.title), start,
                                                            filter, nullptr, options)
                             : QFileDialog::getOpenFileName(parent_, qs(request.title), start,
                                                            filter, nullptr, options);
    if (path.isEmpty()) return {};
    // With the filter "*.ini", a typed "set" becomes "set.ini": mid(1) drops only the star.
    QString chosen = path;
    // A name typed without an extension gets the one the filter restricts to ("*.ini").
    if (request.forSaving && request.restrictToFilter && filter.startsWith(QStringLiteral("*.")) &&
        QFileInfo(chosen).suffix().isEmpty())
        chosen += filter.mid(1);
    // Existence is tested on the completed name: 1 means the file is there, 2 that it is not.
    return {QFileInfo::exists(chosen) ? 1 : 2, chosen.toStdString()};
}

}  // namespace kavrel
