#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/config/parameter_set.h"
#include "sim/scene_features.h"

namespace kavrel::sim {

inline constexpr std::uint16_t kNoMatch = 255;

struct Match {
    std::uint16_t row = kNoMatch;
    std::int16_t deviation = 0;  // measured minus taught, first feature of the calculation mode
};

// Compares the features with the active rows (1..maxVectorNo) of the table on the features that
// the calculation mode names: FIRST HIT takes the first row inside every tolerance, BEST HIT the
// row inside tolerance with the smallest distance, MIN DIST the nearest row whatever the tolerance.
// Distances count in tolerances, so features of different scales weigh alike.
Match matchTeachVector(const Features& features, const ParameterSet& set, const TeachTable& table);

// Correlation coefficient in percent of two spectra over bins 1..127; 0 when either is flat.
std::int16_t correlationPercent(std::span<const std::int16_t> a, std::span<const std::int16_t> b);

}  // namespace kavrel::sim
