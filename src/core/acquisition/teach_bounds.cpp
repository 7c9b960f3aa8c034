/*
 * Turns a teach vector's values and tolerances into lower and upper bounds per feature, and
 * gathers the bounds of several vectors into axis extents. The extents need a fixed order of
 * calls: reset, widen once per vector, then limit. Five features are handled alike for the 2D and
 * 3D pages, and only the exposure differs between them.
 */
#include "core/acquisition/teach_bounds.h"

#include <algorithm>
#include <cstdint>

namespace kavrel {
namespace {

// Value 30 with tolerance 50 gives -20..80, which becomes 1..80 with the flag set. Value 0 with
// tolerance 5 becomes 1..5 without it. The upper bound is never raised, so value 0 with tolerance
// 0 ends as 1..0.
FeatureBounds raised(double value, double lo, double hi) {
    if (lo > 0.0) return {lo, hi, false};
    return {1.0, hi, value > 0.0};
}

// Integer features: value -+ tolerance in signed arithmetic, so a tolerance larger than the
// value gives a lower bound below zero rather than a wrapped one.
FeatureBounds integerBounds(std::uint16_t value, std::uint16_t tolerance) {
    const int v = value;
    const int t = tolerance;
    return raised(v, v - t, v + t);
}

// Bounds from raised() have a lower end above 0, so it is the upper end that excludes a feature
// here, as for an empty row. The casts cut both ends downwards: 11.8..12.8 counts as 11..12.
void widen(std::int32_t& min, std::int32_t& max, const FeatureBounds& b) {
    if (b.lo <= 0.0 || b.hi <= 0.0) return;
    min = std::min(min, static_cast<std::int32_t>(b.lo));
    max = std::max(max, static_cast<std::int32_t>(b.hi));
}

void widenShared(TeachExtents& e, const TeachVectorBounds& b) {
    widen(e.freqMin, e.freqMax, b.freq);
    widen(e.amplMin, e.amplMax, b.ampl);
    widen(e.areaMin, e.areaMax, b.area);
    widen(e.vlenMin, e.vlenMax, b.vlen);
    widen(e.dmmvMin, e.dmmvMax, b.dmmv);
}

void limit(std::int32_t& min, std::int32_t& max, std::int32_t top) {
    max = std::min(max, top);
    if (min < 1) min = 0;
}

void limitShared(TeachExtents& e) {
    limit(e.freqMin, e.freqMax, 127);
    limit(e.amplMin, e.amplMax, 1024);
    limit(e.areaMin, e.areaMax, 1024);
    limit(e.vlenMin, e.vlenMax, 1024);
    limit(e.dmmvMin, e.dmmvMax, 1024);
}

// Minima start at the axis top and maxima at 0, so widening can only lower the one and lift the
// other. If no vector widens them, the minimum stays above the maximum, even after limiting.
void resetShared(TeachExtents& e) {
    e.freqMin = 127;
    e.freqMax = 0;
    e.amplMin = e.areaMin = e.vlenMin = e.dmmvMin = 1024;
    e.amplMax = e.areaMax = e.vlenMax = e.dmmvMax = 0;
}

}  // namespace

const FeatureBounds& TeachVectorBounds::of(Feature feature) const {
    switch (feature) {
        case Feature::Freq:
            return freq;
        case Feature::Ampl:
            return ampl;
        case Feature::Area:
            return area;
        case Feature::Vlen:
            return vlen;
        case Feature::Dmmv:
            return dmmv;
        // EXPT means the 3D bounds here; the 2D exposure has to be read from its own field.
        case Feature::Expt:
            return expt3d;
    }
    return expt3d;
}

TeachVectorBounds teachVectorBounds(const TeachVector& v) {
    TeachVectorBounds b;
    const double freq = v.frequency / 10.0;
    const double freqTolerance = v.tolerance / 10.0;
    // The one tolerance counts as tenths here but as whole units below: frequency 123 with
    // tolerance 5 gives 11.8..12.8 lines, amplitude 123 gives 118..128.
    b.freq = raised(freq, freq - freqTolerance, freq + freqTolerance);
    b.ampl = integerBounds(v.amplitude, v.tolerance);
    b.area = integerBounds(v.areaRatio, v.tolerance);
    b.vlen = integerBounds(v.vlen, v.tolerance);
    b.dmmv = integerBounds(v.dmmv, v.tolerance);
    const double exposure = v.exposureTime / 100.0;
    const double exposureTolerance = v.exposureTolerance / 100.0;
    b.exposure2d = raised(exposure, exposure - exposureTolerance, exposure + exposureTolerance);
    b.expt3d = integerBounds(v.exposureTime, v.tolerance);
    return b;
}

void resetExtents2D(TeachExtents& e) {
    resetShared(e);
    e.exposure2dMin = 50.0;
    e.exposure2dMax = 0.0;
}

void resetExtents3D(TeachExtents& e) {
    resetShared(e);
    e.exptMin = 1024;
    e.exptMax = 0;
}

void widenExtents2D(TeachExtents& e, const TeachVectorBounds& b) {
    widenShared(e, b);
    // Not done through widen(), whose cast to whole numbers would turn 2.37 ms into 2.
    if (b.exposure2d.lo > 0.0 && b.exposure2d.hi > 0.0) {
        e.exposure2dMin = std::min(e.exposure2dMin, b.exposure2d.lo);
        e.exposure2dMax = std::max(e.exposure2dMax, b.exposure2d.hi);
    }
}

void widenExtents3D(TeachExtents& e, const TeachVectorBounds& b) {
    widenShared(e, b);
    widen(e.exptMin, e.exptMax, b.expt3d);
}

void limitExtents2D(TeachExtents& e) {
    limitShared(e);
    e.exposure2dMax = std::min(e.exposure2dMax, 50.0);
    if (e.exposure2dMin < 0.0) e.exposure2dMin = 0.0;
}

void limitExtents3D(TeachExtents& e) {
    limitShared(e);
    limit(e.exptMin, e.exptMax, 1024);
}

}  // namespace kavrel
