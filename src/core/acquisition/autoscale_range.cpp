/*
 * Widens a data span to an axis whose ends are multiples of a round step.
 */
#include "core/acquisition/autoscale_range.h"

#include <cmath>

namespace kavrel {

AxisRange autoscaleRange(double lo, double hi) {
    // The negated test also catches NaN limits.
    if (!(lo < hi)) return {lo - 1.0, hi + 1.0};
    const double rough = (hi - lo) / 10.0;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10.0 * decade;
    // For 3 to 47, rough is 4.4 and decade 1, so the step is 5 and the axis 0 to 50.
    for (const double mantissa : {1.0, 2.0, 5.0}) {
        if (mantissa * decade >= rough) {
            step = mantissa * decade;
            break;
        }
    }
    // Small spans keep whole-number ends: 0.2 to 0.7 gives 0 to 1.
    if (step < 1.0) step = 1.0;
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step};
}

}  // namespace kavrel
