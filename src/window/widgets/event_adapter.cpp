#include "window/widgets/event_adapter.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>
#include <utility>

namespace kavrel {

void bindRightClick(QWidget* widget, Callback callback) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [callback](const QPoint&) { callback(Event::RightClick); });
}

void bindButton(QAbstractButton* button, Callback callback) {
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [callback] { callback(Event::LeftClick); });
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [callback] { callback(Event::Commit); });
    bindRightClick(button, callback);
}

void bindToggle(QAbstractButton* button, Callback callback) {
    QObject::connect(button, &QAbstractButton::clicked, button, [callback] {
        callback(Event::ValChanged);
        callback(Event::Commit);
    });
    bindRightClick(button, callback);
}

void bindRing(QComboBox* ring, Callback callback) {
    // Qt activates an item also when the user picks the one already chosen; only a pick that
    // moved the ring to another item is a value change. Program writes block the ring's signals,
    // so an index change seen here is the user's.
    auto moved = std::make_shared<bool>(false);
    QObject::connect(ring, &QComboBox::currentIndexChanged, ring, [moved](int) { *moved = true; });
    QObject::connect(ring, &QComboBox::activated, ring, [callback, moved](int) {
        if (std::exchange(*moved, false)) callback(Event::ValChanged);
        callback(Event::Commit);
    });
    bindRightClick(ring, callback);
}

void bindEditableCombo(QComboBox* combo, Callback callback) {
    QLineEdit* edit = combo->lineEdit();
    // Qt activates an item only for text the list already holds, so a newly typed entry is
    // committed by the line edit itself (Enter, focus loss). An activation leaves the text
    // unmodified, so the Enter that caused it commits once, not twice.
    QObject::connect(combo, &QComboBox::activated, combo, [callback, edit](int) {
        callback(Event::Commit);
        if (edit) edit->setModified(false);
    });
    if (edit) {
        QObject::connect(edit, &QLineEdit::editingFinished, combo, [callback, edit] {
            if (!edit->isModified()) return;
            edit->setModified(false);
            callback(Event::Commit);
        });
    }
    bindRightClick(combo, callback);
}

void bindNumeric(QAbstractSpinBox* numeric, Callback callback) {
    // A step (arrow button, arrow key, wheel) writes the text itself and leaves it unmodified,
    // and is a finished edit at once; typed digits are finished only by Enter or focus loss.
    const QLineEdit* edit = numeric->findChild<QLineEdit*>();
    auto changed = [callback, edit] {
        callback(Event::ValChanged);
        if (edit && !edit->isModified()) callback(Event::Commit);
    };
    if (auto* spin = qobject_cast<QSpinBox*>(numeric)) {
        QObject::connect(spin, &QSpinBox::valueChanged, spin, [changed](int) { changed(); });
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(numeric)) {
        QObject::connect(real, &QDoubleSpinBox::valueChanged, real,
                         [changed](double) { changed(); });
    }
    QObject::connect(numeric, &QAbstractSpinBox::editingFinished, numeric,
                     [callback] { callback(Event::Commit); });
    bindRightClick(numeric, callback);
}

void bindSlider(QAbstractSlider* slider, Callback callback) {
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [callback](int) {
        callback(Event::ValChanged);
        callback(Event::Commit);
    });
    bindRightClick(slider, callback);
}

void bindText(QLineEdit* edit, Callback callback) {
    QObject::connect(edit, &QLineEdit::editingFinished, edit,
                     [callback] { callback(Event::Commit); });
    bindRightClick(edit, callback);
}

}  // namespace kavrel
