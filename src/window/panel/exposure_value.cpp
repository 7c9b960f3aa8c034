#include "window/panel/exposure_value.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>

#include "ui_page_pa2.h"

namespace kavrel {

void showExposureMs(const Ui::PagePa2& page, double ms) {
    page.TEXTexposureValue->setText(QString::number(ms, 'f', 3));
    QDoubleSpinBox* entry = page.NUMexposureTime;
    const QSignalBlocker blocker(entry);
    entry->setValue(ms);
}

}  // namespace kavrel
