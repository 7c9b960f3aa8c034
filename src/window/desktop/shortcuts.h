#pragma once

#include <QKeySequence>
#include <array>

class QAbstractButton;
class QAction;
class QWidget;

namespace kavrel {

// The commands that have a key. The keys are function keys or carry Ctrl, so no key typed into
// a field, a number or a table cell ever starts one.
enum class KeyCommand { OpenFile, SaveFile, Run, Video, Stop, Send, Get, Guide, Quit };

struct CommandKey {
    KeyCommand command;
    const char* name;  // as the guide lists it
    QKeyCombination key;
};

inline constexpr std::array<CommandKey, 9> kCommandKeys = {{
    {KeyCommand::OpenFile, "Open file...", Qt::CTRL | Qt::Key_O},
    {KeyCommand::SaveFile, "Save file...", Qt::CTRL | Qt::Key_S},
    {KeyCommand::Run, "RUN", QKeyCombination(Qt::Key_F5)},
    {KeyCommand::Video, "VIDEO", QKeyCombination(Qt::Key_F6)},
    {KeyCommand::Stop, "STOP", QKeyCombination(Qt::Key_F7)},
    {KeyCommand::Send, "SEND", QKeyCombination(Qt::Key_F9)},
    {KeyCommand::Get, "GET", QKeyCombination(Qt::Key_F10)},
    {KeyCommand::Guide, "User guide", QKeyCombination(Qt::Key_F1)},
    {KeyCommand::Quit, "Quit", Qt::CTRL | Qt::Key_Q},
}};

QKeySequence keyOf(KeyCommand command);

// What a mouse click on `button` does, from the keyboard: the focus moves to the button first
// when a click would move it (so a number still being typed is taken, as on a click), then the
// button goes down and up, raising its press and its click. A dimmed button does nothing.
void pressLikeAClick(QAbstractButton* button);

// An action of the window that presses `button` on its key, and the button's tooltip naming the
// key. The action may also be put into a menu.
QAction* buttonShortcut(QWidget& window, QAbstractButton* button, KeyCommand command);

// The window's action for a command that is no button (the guide, quit), with its key.
QAction* windowShortcut(QWidget& window, KeyCommand command, const QString& text);

}  // namespace kavrel
