#pragma once

#include "core/acquisition/plot_geometry.h"

namespace kavrel {

// What decides how many tick labels fit along one axis: its length and how much room one label
// takes along it (its width on an x axis, its height on a y axis), both in pixels.
struct TickRoom {
    double axisPixels = 0.0;
    double labelPixels = 0.0;
    double gapPixels = 0.0;
};

// The tick step, in axis units, for an axis whose labels read value * labelScale: a step of 1, 2,
// 2.5 or 5 times a power of ten in label units (2.5 only where the labels stay whole multiples of
// `smallestLabelStep`), never below `smallestLabelStep`, and the smallest
// one whose labels fit without running together. Where that step leaves a single label, the next
// smaller step is taken, so an axis shows its scale with at least two labels.
double readableTickStep(AxisRange range, double labelScale, TickRoom room,
                        double smallestLabelStep);

// How many characters the widest label of an axis over `range` takes, sign included.
int widestLabelDigits(AxisRange range, double labelScale);

}  // namespace kavrel
