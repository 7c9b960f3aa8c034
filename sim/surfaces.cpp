#include "sim/surfaces.h"

#include <array>
#include <cmath>
#include <numbers>

#include "sim/mix_hash.h"

namespace kavrel::sim {
namespace {

// Periods that fit the 256-pixel line a whole number of times keep each surface's spectrum peak
// on one bin, so its FREQ and AMPL hold still while the part rests under the sensor.
constexpr std::array<Surface, 6> kSurfaces = {{
    {"fine-ribbed plastic", 8.0, 0.22, 0.35, 0.015, 0.85},
    {"brushed metal", 256.0 / 44.0, 0.10, 0.10, 0.040, 1.30},
    {"woven textile", 16.0, 0.38, 0.55, 0.020, 0.55},
    {"matt paper", 256.0 / 6.0, 0.09, 0.20, 0.035, 1.05},
    {"corrugated cardboard", 256.0 / 11.0, 0.30, 0.15, 0.020, 0.70},
    {"perforated steel sheet", 256.0 / 26.0, 0.45, 0.65, 0.010, 0.95},
}};

constexpr int kGrainWaves = 8;

}  // namespace

std::span<const Surface> builtInSurfaces() {
    return kSurfaces;
}

double surfaceTexture(const Surface& s, int surfaceIndex, double x) {
    const double twoPi = 2.0 * std::numbers::pi;
    const double phase = twoPi * x / s.period;
    double value = 1.0 + s.contrast * (std::sin(phase) + s.harmonic * std::sin(2.0 * phase + 0.7));
    // The grain: a few waves of the surface's own, between 3 and 90 periods along the line.
    double grain = 0.0;
    std::uint64_t h = splitMix(0x5EED0000u + static_cast<std::uint64_t>(surfaceIndex));
    for (int k = 0; k < kGrainWaves; ++k) {
        h = splitMix(h);
        const double cycles = std::floor(3.0 + 88.0 * unitInterval(h));
        h = splitMix(h);
        const double offset = twoPi * unitInterval(h);
        grain += std::sin(twoPi * cycles * x / 256.0 + offset);
    }
    value += s.grain * grain / std::sqrt(kGrainWaves / 2.0);
    return std::max(0.0, value);
}

}  // namespace kavrel::sim
