#pragma once

#include <array>
#include <cstdint>

#include "sim/scene.h"

namespace kavrel::sim {

using Spectrum = std::array<std::int16_t, kProfilePoints>;
using Magnitudes = std::array<double, kProfilePoints>;

// Amplitude spectrum of a profile by FFT: bin k holds the amplitude of the component with k
// periods along the line (bin 0 the mean). Bins 128..255 mirror 1..127, as for any real signal.
// The sensor evaluates it at full precision and sends it rounded to 16-bit values.
Magnitudes amplitudeMagnitudes(const Profile& profile);
Spectrum roundedSpectrum(const Magnitudes& magnitudes);
Spectrum amplitudeSpectrum(const Profile& profile);

}  // namespace kavrel::sim
