/*
 * Resolves each entry of the control table to one live widget at construction, first by object
 * name and then by Qt class, and stores it at the index of its id. A lookup afterwards is an array
 * access, and callers can static_cast to the class that isOfKind tested for the control's kind.
 */
#include "window/panel/panel_control_table.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSpinBox>
#include <stdexcept>
#include <string>

namespace kavrel {

namespace {

// The test is on a Qt base class, so a Slider may be any QAbstractSlider and a Toggle any
// QAbstractButton. A caller may cast to these classes and no further down.
bool isOfKind(QWidget* w, ControlKind kind) {
    switch (kind) {
        case ControlKind::Ring:
            return qobject_cast<QComboBox*>(w) != nullptr;
        case ControlKind::Numeric:
            return qobject_cast<QSpinBox*>(w) != nullptr;
        case ControlKind::Slider:
            return qobject_cast<QAbstractSlider*>(w) != nullptr;
        case ControlKind::Toggle:
            return qobject_cast<QAbstractButton*>(w) != nullptr;
    }
    return false;
}

}  // namespace

QWidget* requireNamedWidget(QWidget& root, const char* name) {
    const QList<QWidget*> found = root.findChildren<QWidget*>(QString::fromLatin1(name));
    if (found.size() != 1)
        throw std::logic_error(std::string("the window has ") + std::to_string(found.size()) +
                               " controls named " + name + ", not one");
    return found.front();
}

PanelControlTable::PanelControlTable(QWidget& root) {
    for (const ControlSpec& spec : panelControls()) {
        const std::string name(spec.name);
        QWidget* w = requireNamedWidget(root, name.c_str());
        if (!isOfKind(w, spec.kind))
            throw std::logic_error("the control " + name + " is a " + w->metaObject()->className() +
                                   ", not of the kind its callbacks expect");
        controls_.at(static_cast<std::size_t>(spec.id)) = w;
    }
}

QWidget* PanelControlTable::operator[](PanelControl id) const {
    return controls_.at(static_cast<std::size_t>(id));
}

}  // namespace kavrel
