/*
 * Reads and writes control values for the program, with the signals of the written control blocked
 * so that a write is not taken for a user's change.
 */
#include "window/widgets/control_values.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

namespace kavrel {

void fillRing(QComboBox* ring, const std::vector<RingChoice>& entries) {
    // Clearing the ring and adding its first item both change the current index, which would
    // otherwise be signalled as a choice.
    const QSignalBlocker blocker(ring);
    ring->clear();
    for (const auto& [text, value] : entries) ring->addItem(QString::fromStdString(text), value);
}

int ringValue(const QComboBox* ring) {
    return ring->currentIndex() < 0 ? -1 : ring->currentData().toInt();
}

void setRingValue(QComboBox* ring, int value) {
    const int index = ring->findData(value);
    // findData gives -1 for an unknown value; passing that on would clear the selection.
    if (index < 0) return;
    const QSignalBlocker blocker(ring);
    ring->setCurrentIndex(index);
}

void setNumber(QSpinBox* numeric, int value) {
    const QSignalBlocker blocker(numeric);
    numeric->setValue(value);
}

void setSliderValue(QAbstractSlider* slider, int value) {
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

void setChecked(QAbstractButton* button, bool on) {
    const QSignalBlocker blocker(button);
    button->setChecked(on);
}

}  // namespace kavrel
