#pragma once

#include <cstdint>

namespace kavrel {

// Bounds of the drawn teach vectors, used to fit the evaluation graphs' axes.
// FREQ counts spectrum lines, EXPT hundredths of a millisecond (3D page), the 2D exposure
// milliseconds. A minimum above its maximum means no vector contributed to that feature.
struct TeachExtents {
    std::int32_t freqMin = 0, freqMax = 1024;
    std::int32_t amplMin = 0, amplMax = 1024;
    std::int32_t areaMin = 0, areaMax = 1024;
    std::int32_t vlenMin = 0, vlenMax = 1024;
    std::int32_t dmmvMin = 0, dmmvMax = 0;
    std::int32_t exptMin = 0, exptMax = 1024;
    double exposure2dMin = 0.0, exposure2dMax = 100.0;

    friend bool operator==(const TeachExtents&, const TeachExtents&) = default;
};

}  // namespace kavrel
