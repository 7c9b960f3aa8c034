#include "window/widgets/event_adapter.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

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
    QObject::connect(ring, &QComboBox::activated, ring, [callback](int) {
        callback(Event::ValChanged);
        callback(Event::Commit);
    });
    bindRightClick(ring, callback);
}

void bindEditableCombo(QComboBox* combo, Callback callback) {
    QObject::connect(combo, &QComboBox::activated, combo,
                     [callback](int) { callback(Event::Commit); });
    bindRightClick(combo, callback);
}

void bindNumeric(QAbstractSpinBox* numeric, Callback callback) {
    if (auto* spin = qobject_cast<QSpinBox*>(numeric)) {
        QObject::connect(spin, &QSpinBox::valueChanged, spin,
                         [callback](int) { callback(Event::ValChanged); });
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(numeric)) {
        QObject::connect(real, &QDoubleSpinBox::valueChanged, real,
                         [callback](double) { callback(Event::ValChanged); });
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
