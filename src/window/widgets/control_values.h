#pragma once

#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QSpinBox;

namespace kavrel {

// One item of a drop-down ring: the text shown and the value it stands for.
using RingChoice = std::pair<std::string, int>;

// Values the program writes into controls. None of them raises a callback event, as only the
// user's own changes do.
void fillRing(QComboBox* ring, const std::vector<RingChoice>& entries);
// The value of the chosen item, or -1 when the ring is empty.
int ringValue(const QComboBox* ring);
// Chooses the item holding `value`; a value no item holds leaves the ring as it is.
void setRingValue(QComboBox* ring, int value);
void setNumber(QSpinBox* numeric, int value);
void setSliderValue(QAbstractSlider* slider, int value);
void setChecked(QAbstractButton* button, bool on);

}  // namespace kavrel
