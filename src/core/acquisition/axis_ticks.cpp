#include "core/acquisition/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace kavrel {
namespace {

int digitsOf(double value) {
    const double whole = std::floor(std::abs(value));
    int digits = whole < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(whole))) + 1;
    if (value < 0.0) ++digits;
    return digits;
}

long ticksIn(AxisRange labels, double step) {
    return static_cast<long>(std::floor(labels.max / step) - std::ceil(labels.min / step)) + 1;
}

}  // namespace

int widestLabelDigits(AxisRange range, double labelScale) {
    return std::max(digitsOf(range.min * labelScale), digitsOf(range.max * labelScale));
}

double readableTickStep(AxisRange range, double labelScale, TickRoom room,
                        double smallestLabelStep) {
    const AxisRange labels{std::min(range.min, range.max) * labelScale,
                           std::max(range.min, range.max) * labelScale};
    const double perLabel = std::max(room.labelPixels + room.gapPixels, 1.0);
    const auto fitting =
        std::max(2L, static_cast<long>(std::floor((room.axisPixels + room.gapPixels) / perLabel)));
    const double span = std::max(labels.max - labels.min, smallestLabelStep);
    // Start one decade below the step that would give a single interval, and widen from there.
    double decade = std::pow(10.0, std::floor(std::log10(span / static_cast<double>(fitting))) - 1);
    double previous = 0.0;
    for (int tries = 0; tries < 40; ++tries, decade *= 10.0) {
        for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
            const double step = mantissa * decade;
            if (step < smallestLabelStep) continue;
            // A quarter step only where its labels stay whole multiples of the smallest step.
            if (mantissa == 2.5 && decade < 10.0 * smallestLabelStep) continue;
            if (ticksIn(labels, step) > fitting) {
                previous = step;
                continue;
            }
            // Two labels a little close beat a single one that says nothing of the scale.
            if (ticksIn(labels, step) < 2 && previous > 0.0) return previous / labelScale;
            return step / labelScale;
        }
    }
    return span / labelScale;
}

}  // namespace kavrel
