#pragma once

#include <span>
#include <string_view>

namespace kavrel::sim {

// One kind of surface the line carries. Its texture is a stripe pattern with a second harmonic
// (the shape of a rib or a weave) and a fixed irregular grain; how bright it looks follows its
// reflectance. The same surface looks the same whatever the simulator's seed, so a row taught
// against it stays valid across runs.
struct Surface {
    std::string_view name;
    double period;       // pixels per stripe
    double contrast;     // stripe amplitude as a fraction of the mean level
    double harmonic;     // share of the second harmonic in the stripes
    double grain;        // amplitude of the irregular grain, a fraction of the mean level
    double reflectance;  // 1 = the reference surface the exposure is scaled for
};

// The built-in surfaces in the order the line carries them.
std::span<const Surface> builtInSurfaces();

// Relative brightness of `surface` at position `x` (in pixels) along the part: about 1 on
// average, never negative.
double surfaceTexture(const Surface& surface, int surfaceIndex, double x);

}  // namespace kavrel::sim
