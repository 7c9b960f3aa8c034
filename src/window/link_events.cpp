/*
 * Keeps a borrowed list widget as a rolling history: takeItem gives up ownership of the oldest
 * row, so add deletes it.
 */
#include "window/link_events.h"

#include <QListWidget>
#include <QTime>

namespace kavrel {

LinkEvents::LinkEvents(QListWidget* list) : list_(list) {}

void LinkEvents::add(const std::string& text) {
    while (list_->count() >= kMaxEntries) delete list_->takeItem(0);
    list_->addItem(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) +
                   QString::fromStdString(text));
    list_->scrollToBottom();
}

}  // namespace kavrel
