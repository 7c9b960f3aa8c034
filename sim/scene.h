#pragma once

#include <array>
#include <cstdint>

#include "sim/production_line.h"

namespace kavrel::sim {

inline constexpr int kProfilePoints = 256;
// Of the 256 spectrum values, the bins below this count carry the information.
inline constexpr int kSpectrumBins = 128;

using Profile = std::array<std::int16_t, kProfilePoints>;

struct SceneSettings {
    std::uint64_t seed = 1;
    double noise = 0.002;  // noise amplitude as a fraction of the video maximum
    LineSettings line;
};

// What the LED and the receiver are set to for one exposure.
struct Lighting {
    std::uint16_t power = 0;       // 0..1000
    std::uint16_t exposureUs = 1;  // microseconds
};

// What the receiver sees of the line: the surfaces under the sensor, lit unevenly towards the
// ends of the line, with noise that changes from one measurement to the next. The same view,
// lighting, seed and measurement number always give the same profile, so runs under a seed
// repeat exactly.
class Scene {
  public:
    Scene(SceneSettings settings, std::uint16_t videoMax);

    Profile profile(const LineView& view, Lighting lighting, std::uint64_t measurement) const;

    // Mean level a surface of reflectance 1 would give without texture and noise.
    double meanLevel(Lighting lighting) const;
    // The same for the surfaces in view; the regulation aims at it.
    double meanLevel(const LineView& view, Lighting lighting) const;
    std::uint16_t videoMax() const { return videoMax_; }
    const SceneSettings& settings() const { return settings_; }

  private:
    SceneSettings settings_;
    std::uint16_t videoMax_;
};

}  // namespace kavrel::sim
