#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/config/parameter_set.h"
#include "sim/scene.h"
#include "sim/scene_spectrum.h"

namespace kavrel::sim {

inline constexpr int kFirMarkers = 8;

// The features the sensor derives from one exposure, in the units of the run result.
struct Features {
    std::uint16_t freq = 0;  // tenths of a spectrum line
    std::uint16_t ampl = 0;
    std::uint16_t area = 0;  // 1023*A/(A+B)
    std::uint16_t vlen = 0;
    std::uint16_t dmmv = 0;
    std::uint16_t exposureUs = 0;  // EXPT
    std::uint16_t power = 0;
    std::array<std::int16_t, kFirMarkers> firMarkers{};
};

// FREQ and AMPL from the highest bin inside the set's spectrum window (interpolated between
// bins), AREA from the window's parts below and above the split (what stands above the noise
// floor), VLEN as the length of the way the profile travels up and down, DMMV as the mean max-min
// difference over windows of `maxMinWindow` pixels, and the FIR markers as the strongest peaks of
// the window. The spectrum is the full-precision one of the profile, or the 16-bit one sent.
Features extractFeatures(const Profile& profile, std::span<const double, kProfilePoints> spectrum,
                         const ParameterSet& set, Lighting lighting);
Features extractFeatures(const Profile& profile, const Spectrum& spectrum, const ParameterSet& set,
                         Lighting lighting);

}  // namespace kavrel::sim
