/*
 * Puts one exposure time into its text and its entry.
 */
#include "window/panel/exposure_value.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

namespace kavrel {

void showExposureMs(const ExposureReadout& readout, double ms) {
    readout.value->setText(QString::number(ms, 'f', 3));
    QDoubleSpinBox* entry = readout.entry;
    // Holds until the function returns, so setValue() emits no signal.
    const QSignalBlocker blocker(entry);
    entry->setValue(ms);
}

}  // namespace kavrel
