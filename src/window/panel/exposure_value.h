#pragma once

class QDoubleSpinBox;
class QLabel;

namespace kavrel {

// EXPOSURE-TIME beside its slider on PA2.
struct ExposureReadout {
    QLabel* value;          // TEXTexposureValue
    QDoubleSpinBox* entry;  // NUMexposureTime
};

// EXPOSURE-TIME in milliseconds beside its slider, in the value text and the typed entry, without
// the entry taking it as a typed edit. For whoever moves the slider without its signal.
void showExposureMs(const ExposureReadout& readout, double ms);

}  // namespace kavrel
