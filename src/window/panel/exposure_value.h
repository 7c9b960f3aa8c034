#pragma once

namespace kavrel {

class MainWindow;

// EXPOSURE-TIME in milliseconds beside its slider, in the value text and the typed entry, without
// the entry taking it as a typed edit. For whoever moves the slider without its signal.
void showExposureMs(MainWindow& window, double ms);

}  // namespace kavrel
