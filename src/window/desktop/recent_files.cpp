/*
 * Keeps a list of file paths, newest first, without repeats and cut at kMaxRecentParameterFiles,
 * and offers it as a menu. add and setAll change paths_ alone; fillMenu rebuilds the menu from it
 * when the menu is about to show. Choosing an entry hands its path to the opener given at
 * construction; moving that entry to the front takes a separate call of add.
 */
#include "window/desktop/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "core/files/configuration_file.h"

namespace kavrel {

namespace {

// One spelling per file, so "./a.ini" and "/home/u/a.ini" are one entry.
std::string normalised(const std::string& path) {
    // A relative path is resolved against the current directory. Links are not followed, so a link
    // and its target stay two entries.
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
        .toStdString();
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, Opener open) : menu_(menu), open_(std::move(open)) {
    menu_->setToolTipsVisible(true);
    // Filled as it opens: whether a file is there is asked then, and an entry is never deleted
    // while its own click is being handled.
    connect(menu_, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
}

void RecentFiles::add(const std::string& path) {
    if (path.empty()) return;
    const std::string entry = normalised(path);
    // Erasing first turns a repeat into a move: with a, b, c listed, adding c gives c, a, b.
    std::erase(paths_, entry);
    paths_.insert(paths_.begin(), entry);
    if (paths_.size() > kMaxRecentParameterFiles) paths_.resize(kMaxRecentParameterFiles);
}

void RecentFiles::setAll(const std::vector<std::string>& paths) {
    paths_.clear();
    for (const std::string& path : paths) {
        // The stored order is kept, and of two equal paths the first stays.
        if (path.empty() || paths_.size() == kMaxRecentParameterFiles) continue;
        const std::string entry = normalised(path);
        if (std::find(paths_.begin(), paths_.end(), entry) == paths_.end()) paths_.push_back(entry);
    }
}

void RecentFiles::fillMenu() {
    menu_->clear();
    int number = 0;
    for (const std::string& path : paths_) {
        const QFileInfo file(QString::fromStdString(path));
        // Entry 10 gets the digit 10 % 10 = 0.
        ++number;
        // "&1 KAVRELpara.ini  (/home/u/sensors)": the digit chooses the entry from the keyboard.
        const QString text =
            QStringLiteral("&%1 %2  (%3)")
                .arg(number % 10)
                .arg(file.fileName().replace(QLatin1Char('&'), QStringLiteral("&&")),
                     QDir::toNativeSeparators(file.absolutePath())
                         .replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction* action = menu_->addAction(text);
        action->setObjectName(QStringLiteral("ACTIONrecentFile%1").arg(number));
        const bool there = file.isFile();
        action->setEnabled(there);
        action->setToolTip(there ? file.absoluteFilePath()
                                 : file.absoluteFilePath() + QStringLiteral(" (not found)"));
        // The lambda holds its own copy of the path, so a later change of paths_ cannot leave it
        // with a dangling reference.
        connect(action, &QAction::triggered, this, [this, path] { open_(path); });
    }
    if (paths_.empty()) {
        menu_->addAction(QStringLiteral("(none yet)"))->setEnabled(false);
        return;
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(QStringLiteral("Clear list"));
    clear->setObjectName(QStringLiteral("ACTIONclearRecentFiles"));
    connect(clear, &QAction::triggered, this, [this] { paths_.clear(); });
}

}  // namespace kavrel
