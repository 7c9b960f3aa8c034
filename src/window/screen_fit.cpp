#include "window/screen_fit.h"

#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace kavrel {
namespace {

// Room a window manager's frame and title bar take around the window.
constexpr int kFrameAllowance = 40;

}  // namespace

void scrollWhenScreenIsSmall(QWidget& window) {
    QLayout* content = window.layout();
    if (!content) return;
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("PANELcontent"));
    // Takes the layout and the controls it manages over from the window.
    inner->setLayout(content);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("SCROLLpanel"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void fitOntoScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QSize room = screen->availableGeometry().size() - QSize(0, kFrameAllowance);
    const QSize size = window.size();
    if (size.width() > room.width() || size.height() > room.height())
        window.resize(size.boundedTo(room));
}

}  // namespace kavrel
