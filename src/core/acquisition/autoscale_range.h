#pragma once

#include "core/acquisition/plot_geometry.h"

namespace kavrel {

// An automatically scaled axis over data from `lo` to `hi`: both ends rounded outwards to a step
// of 1, 2 or 5 times a power of ten, about a tenth of the span. A live curve whose values move
// a little from cycle to cycle keeps its axis, so its graph's axes need not be drawn again; a
// flat curve still gets an axis with width.
AxisRange autoscaleRange(double lo, double hi);

}  // namespace kavrel
