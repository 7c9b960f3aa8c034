#include "window/desktop/file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kavrel {

std::optional<QString> droppedParameterFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QFileInfo file(urls.front().toLocalFile());
    if (!file.isFile() || file.suffix().compare(QStringLiteral("ini"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return file.absoluteFilePath();
}

FileDrop::FileDrop(QWidget& window, Opener open)
    : QObject(&window), window_(window), open_(std::move(open)) {
    window_.setAcceptDrops(true);
    // A field under the pointer takes a drop before the window would; seeing the drops of every
    // widget first lets a file dropped on a field open too.
    qApp->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> file = droppedParameterFile(drop->mimeData());
    if (!file) return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened once the drop is over, so the program the file came from is not kept waiting.
    if (type == QEvent::Drop)
        QMetaObject::invokeMethod(
            this, [this, path = *file] { open_(path); }, Qt::QueuedConnection);
    return true;
}

}  // namespace kavrel
