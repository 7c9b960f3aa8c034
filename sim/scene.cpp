#include "sim/scene.h"

#include <algorithm>
#include <cmath>

#include "sim/mix_hash.h"
#include "sim/surfaces.h"

namespace kavrel::sim {
namespace {

// A full-power LED and this exposure fill 60 % of the receiver's range.
constexpr double kReferenceExposureUs = 1000.0;
constexpr double kReferenceFill = 0.6;

// Roughly normal noise in -2..2 from four uniform draws, fixed by seed, measurement and pixel.
double noiseAt(std::uint64_t seed, std::uint64_t measurement, int pixel) {
    std::uint64_t state =
        splitMix(seed ^ splitMix(measurement * 1024u + static_cast<std::uint64_t>(pixel)));
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        state = splitMix(state);
        sum += unitInterval(state);
    }
    return sum - 2.0;
}

// Brightness of the line at pixel i: the part at rest, or during a change-over the incoming part
// left of the edge and the leaving one right of it, both carried along by the conveyor.
double lineTexture(const LineView& view, int i) {
    const auto surfaces = builtInSurfaces();
    if (!view.changingOver())
        return surfaceTexture(surfaces[static_cast<std::size_t>(view.surface)], view.surface, i);
    const double edge = view.edge * kProfilePoints;
    if (i < edge)
        return surfaceTexture(surfaces[static_cast<std::size_t>(view.incoming)], view.incoming,
                              i + kProfilePoints - edge);
    return surfaceTexture(surfaces[static_cast<std::size_t>(view.surface)], view.surface, i - edge);
}

double reflectanceAt(const LineView& view, int i) {
    const auto surfaces = builtInSurfaces();
    const bool incoming = view.changingOver() && i < view.edge * kProfilePoints;
    return surfaces[static_cast<std::size_t>(incoming ? view.incoming : view.surface)].reflectance;
}

}  // namespace

Scene::Scene(SceneSettings settings, std::uint16_t videoMax)
    : settings_(settings), videoMax_(videoMax == 0 ? 4095 : videoMax) {
    if (!(settings_.noise >= 0.0)) settings_.noise = 0.0;
}

double Scene::meanLevel(Lighting lighting) const {
    return videoMax_ * kReferenceFill * (lighting.power / 1000.0) *
           (lighting.exposureUs / kReferenceExposureUs);
}

double Scene::meanLevel(const LineView& view, Lighting lighting) const {
    double reflectance = 0.0;
    for (int i = 0; i < kProfilePoints; ++i) reflectance += reflectanceAt(view, i);
    return meanLevel(lighting) * reflectance / kProfilePoints;
}

Profile Scene::profile(const LineView& view, Lighting lighting, std::uint64_t measurement) const {
    const double level = meanLevel(lighting);
    Profile p{};
    for (int i = 0; i < kProfilePoints; ++i) {
        const double x = (i - 127.5) / 128.0;
        const double falloff = 1.0 - 0.2 * x * x;
        const double noise =
            settings_.noise * videoMax_ * 0.5 * noiseAt(settings_.seed, measurement, i);
        const double value =
            level * reflectanceAt(view, i) * falloff * lineTexture(view, i) + noise;
        p[i] = static_cast<std::int16_t>(std::clamp(std::lround(value), 0L, long{videoMax_}));
    }
    return p;
}

}  // namespace kavrel::sim
