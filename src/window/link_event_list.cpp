/*
 * Appends time-stamped lines to a borrowed list widget, deleting rows from the top first, so that
 * an add at kMaxEvents leaves exactly 500 rows.
 */
#include "window/link_event_list.h"

#include <QDateTime>
#include <QListWidget>

namespace kavrel {

LinkEventList::LinkEventList(QListWidget* list) : list_(list) {}

void LinkEventList::add(const std::string& text) {
    while (list_->count() >= kMaxEvents) delete list_->takeItem(0);
    const QString line =
        QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + QString::fromStdString(text);
    auto* item = new QListWidgetItem(line, list_);
    item->setToolTip(line);
    list_->scrollToBottom();
}

}  // namespace kavrel
