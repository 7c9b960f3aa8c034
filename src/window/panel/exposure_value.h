#pragma once

#include "window/ui_pages.h"

namespace kavrel {

// EXPOSURE-TIME in milliseconds beside its slider, in the value text and the typed entry, without
// the entry taking it as a typed edit. For whoever moves the slider without its signal.
void showExposureMs(const Ui::PagePa2& page, double ms);

}  // namespace kavrel
