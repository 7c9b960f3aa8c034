/*
 * Ties the keys of kCommandKeys to actions of a window. buttonShortcut and windowShortcut both
 * build their action through newWindowAction; the first also connects it to pressLikeAClick, while
 * the second leaves connecting to the caller.
 */
#include "window/desktop/shortcuts.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

namespace kavrel {

namespace {

const CommandKey& entryOf(KeyCommand command) {
    for (const CommandKey& entry : kCommandKeys)
        if (entry.command == command) return entry;
    // Reached for a command without a row in kCommandKeys, which would then get the first row's
    // key: a new KeyCommand needs its row.
    return kCommandKeys.front();
}

QString actionName(KeyCommand command) {
    return QStringLiteral("ACTIONkey%1").arg(static_cast<int>(command));
}

QAction* newWindowAction(QWidget& window, KeyCommand command, const QString& text) {
    auto* action = new QAction(text, &window);
    action->setObjectName(actionName(command));
    action->setShortcut(keyOf(command));
    action->setShortcutContext(Qt::WindowShortcut);
    // A held key is one press: a command must not repeat at the keyboard's rate.
    action->setAutoRepeat(false);
    // The shortcut works only once the action is added to a widget; being its parent is not
    // enough.
    window.addAction(action);
    return action;
}

}  // namespace

QKeySequence keyOf(KeyCommand command) {
    return QKeySequence(entryOf(command).key);
}

void pressLikeAClick(QAbstractButton* button) {
    if (!button->isEnabled() || !button->isVisible()) return;
    if (button->focusPolicy() & Qt::ClickFocus) button->setFocus(Qt::MouseFocusReason);
    // Returns with the button down; the click follows a moment later from the event loop.
    button->animateClick();
}

// Call once per button: the tooltip is extended in place, so a second call would add a second key
// line.
QAction* buttonShortcut(QWidget& window, QAbstractButton* button, KeyCommand command) {
    QAction* action = newWindowAction(window, command, button->text());
    QObject::connect(action, &QAction::triggered, button, [button] { pressLikeAClick(button); });
    const QString key = keyOf(command).toString(QKeySequence::NativeText);
    const QString tip = button->toolTip();
    button->setToolTip(tip.isEmpty() ? QStringLiteral("Key: %1").arg(key)
                                     : QStringLiteral("%1\nKey: %2").arg(tip, key));
    return action;
}

QAction* windowShortcut(QWidget& window, KeyCommand command, const QString& text) {
    return newWindowAction(window, command, text);
}

}  // namespace kavrel
