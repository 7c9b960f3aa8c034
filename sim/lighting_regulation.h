#pragma once

#include "sim/scene.h"

namespace kavrel::sim {

// Exposure modes of a parameter set.
inline constexpr int kExposureStatic = 0;
inline constexpr int kExposureDynamicPower = 1;
inline constexpr int kExposureDynamicExposure = 2;

// One step of the sensor's own light control: in DYN-POW the LED power, in DYN-EXPOSE the
// exposure time moves halfway towards what brings the profile's mean to half the video range
// for the surfaces in view. STATIC leaves the lighting alone.
Lighting regulateLighting(const Scene& scene, const LineView& view, Lighting current,
                          int exposureMode);

}  // namespace kavrel::sim
