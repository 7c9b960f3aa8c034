#include "sim/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavrel::sim {
namespace {

// A full-power LED and this exposure fill 60 % of the receiver's range.
constexpr double kReferenceExposureUs = 1000.0;
constexpr double kReferenceFill = 0.6;

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Roughly normal noise in -2..2 from four uniform draws, fixed by seed, tick and pixel.
double noiseAt(std::uint64_t seed, std::uint64_t tick, int pixel) {
    std::uint64_t state =
        splitMix(seed ^ splitMix(tick * 1024u + static_cast<std::uint64_t>(pixel)));
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        state = splitMix(state);
        sum += static_cast<double>(state >> 11) * 0x1.0p-53;
    }
    return sum - 2.0;
}

}  // namespace

Scene::Scene(SceneSettings settings, std::uint16_t videoMax)
    : settings_(settings), videoMax_(videoMax == 0 ? 4095 : videoMax) {
    if (!(settings_.period >= 2.0)) settings_.period = 2.0;
    if (!(settings_.noise >= 0.0)) settings_.noise = 0.0;
}

double Scene::meanLevel(Lighting lighting) const {
    return videoMax_ * kReferenceFill * (lighting.power / 1000.0) *
           (lighting.exposureUs / kReferenceExposureUs);
}

Profile Scene::profile(Lighting lighting) const {
    const double t = static_cast<double>(tick_);
    const double twoPi = 2.0 * std::numbers::pi;
    const double period = settings_.period * (1.0 + 0.12 * std::sin(twoPi * t / 400.0));
    const double contrast = 0.45 + 0.25 * std::sin(twoPi * t / 250.0 + 1.0);
    const double shift = 0.07 * t;  // the surface slides under the sensor
    const double level = meanLevel(lighting);

    Profile p{};
    for (int i = 0; i < kProfilePoints; ++i) {
        const double x = (i - 127.5) / 128.0;
        const double falloff = 1.0 - 0.2 * x * x;
        const double phase = twoPi * i / period + shift;
        const double texture =
            1.0 + contrast * (std::sin(phase) + 0.3 * std::sin(2.0 * phase + 0.5));
        const double noise = settings_.noise * videoMax_ * 0.5 * noiseAt(settings_.seed, tick_, i);
        const double value = level * falloff * texture + noise;
        p[i] = static_cast<std::int16_t>(std::clamp(std::lround(value), 0L, long{videoMax_}));
    }
    return p;
}

}  // namespace kavrel::sim
