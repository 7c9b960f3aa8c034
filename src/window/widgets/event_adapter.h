#pragma once

#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kavrel {

// The events a control callback receives.
enum class Event { Commit, LeftClick, RightClick, ValChanged, LostFocus, Close };

using Callback = std::function<void(Event)>;

// Maps Qt's signals to callback events. Only the user's actions raise events: the program sets
// values with QSignalBlocker (see control_values.h) or through setters that emit nothing.
// Every bound control also raises RightClick on a context-menu request.

// Command buttons: pressing is LeftClick, a completed click Commit.
void bindButton(QAbstractButton* button, Callback callback);
// Radio buttons, check boxes, toggle buttons: a click that changes the state raises ValChanged,
// then Commit.
void bindToggle(QAbstractButton* button, Callback callback);
// Drop-down rings: choosing an item raises Commit, preceded by ValChanged when it is another item
// than the one chosen before.
void bindRing(QComboBox* ring, Callback callback);
// An editable combo box: choosing from the list, or finishing a typed entry (Enter, focus loss),
// raises Commit.
void bindEditableCombo(QComboBox* combo, Callback callback);
// Numerics: a changed value raises ValChanged; a step (arrow button, arrow key, wheel) then also
// Commit; typed digits raise Commit when the edit is finished (Enter, focus loss).
void bindNumeric(QAbstractSpinBox* numeric, Callback callback);
// Sliders and binary switches: every change raises ValChanged, then Commit.
void bindSlider(QAbstractSlider* slider, Callback callback);
// Strings: finishing an edit raises Commit.
void bindText(QLineEdit* edit, Callback callback);
// Any other control: RightClick only.
void bindRightClick(QWidget* widget, Callback callback);

}  // namespace kavrel
