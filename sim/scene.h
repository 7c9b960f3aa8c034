#pragma once

#include <array>
#include <cstdint>

namespace kavrel::sim {

inline constexpr int kProfilePoints = 256;
// Of the 256 spectrum values, the bins below this count carry the information.
inline constexpr int kSpectrumBins = 128;

using Profile = std::array<std::int16_t, kProfilePoints>;

struct SceneSettings {
    std::uint64_t seed = 1;
    double period = 12.8;  // pixels per stripe of the texture at rest
    double noise = 0.02;   // noise amplitude as a fraction of the video maximum
};

// What the LED and the receiver are set to for one exposure.
struct Lighting {
    std::uint16_t power = 0;       // 0..1000
    std::uint16_t exposureUs = 1;  // microseconds
};

// A textured surface under the sensor: stripes whose period and contrast drift slowly with each
// measurement, lit unevenly towards the ends of the line, seen with noise. The same tick, seed and
// lighting always give the same profile, so runs under a seed repeat exactly.
class Scene {
  public:
    Scene(SceneSettings settings, std::uint16_t videoMax);

    // Moves the surface on by one measurement.
    void advance() { ++tick_; }
    std::uint64_t tick() const { return tick_; }

    Profile profile(Lighting lighting) const;

    // Mean level the profile would have without texture and noise; the regulation aims at it.
    double meanLevel(Lighting lighting) const;
    std::uint16_t videoMax() const { return videoMax_; }

  private:
    SceneSettings settings_;
    std::uint16_t videoMax_;
    std::uint64_t tick_ = 0;
};

}  // namespace kavrel::sim
