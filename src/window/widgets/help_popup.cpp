/*
 * Shows a plain-text help box as a child of the panel and hides it again on a left or right click
 * or when the focus leaves. The focus is taken last in showHelp, once the frame is visible, and
 * that is what lets a later focus loss close it.
 */
#include "window/widgets/help_popup.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace kavrel {

HelpPopup::HelpPopup(QWidget* panel) : QFrame(panel), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("PANELpopup"));
    label_->setObjectName(QStringLiteral("TEXTMSGhelp"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(label_);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void HelpPopup::showHelp(int top, int left, const QString& text) {
    label_->setText(text);
    adjustSize();
    const QWidget* panel = parentWidget();
    // Needs the size adjustSize() has just set. In a panel 800 wide, a popup 200 wide asked for at
    // 700 lands at 600; one wider than the panel gives a negative limit, which the outer max turns
    // into 0, so its start stays readable.
    const int x = std::max(0, std::min(left, panel->width() - width()));
    const int y = std::max(0, std::min(top, panel->height() - height()));
    move(x, y);
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

QString HelpPopup::text() const {
    return label_->text();
}

void HelpPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) hide();
    // Accepted for every button, so the press does not travel on to the panel underneath.
    event->accept();
}

void HelpPopup::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    hide();
}

}  // namespace kavrel
