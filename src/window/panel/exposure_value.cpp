#include "window/panel/exposure_value.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

#include "window/main_window.h"

namespace kavrel {

void showExposureMs(MainWindow& window, double ms) {
    window.pa2.TEXTexposureValue->setText(QString::number(ms, 'f', 3));
    QDoubleSpinBox* entry = window.pa2.NUMexposureTime;
    const QSignalBlocker blocker(entry);
    entry->setValue(ms);
}

}  // namespace kavrel
