/*
 * Computes one correction factor from the scene's mean level and applies it to either power or
 * exposure time, depending on the mode.
 */
#include "sim/lighting_regulation.h"

#include <algorithm>
#include <cmath>

namespace kavrel::sim {
namespace {

constexpr double kTargetFill = 0.5;

}  // namespace

Lighting regulateLighting(const Scene& scene, const LineView& view, Lighting current,
                          int exposureMode) {
    const double target = scene.videoMax() * kTargetFill;
    const double mean = scene.meanLevel(view, current);
    // A mean at a quarter of the target gives a factor of 2. The fixed factor for a nearly dark
    // profile avoids dividing by almost zero.
    const double gain = mean > 1.0 ? std::sqrt(target / mean) : 2.0;  // halfway on a log scale
    Lighting next = current;
    if (exposureMode == kExposureDynamicPower) {
        // Power 0 counts as 1, since no factor could raise it otherwise.
        next.power = static_cast<std::uint16_t>(
            std::clamp(std::lround(std::max<double>(current.power, 1.0) * gain), 1L, 1000L));
    } else if (exposureMode == kExposureDynamicExposure) {
        next.exposureUs = static_cast<std::uint16_t>(
            std::clamp(std::lround(std::max<double>(current.exposureUs, 1.0) * gain), 10L, 65535L));
    }
    return next;
}

}  // namespace kavrel::sim
