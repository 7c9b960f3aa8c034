#include "core/acquisition/current_result.h"

#include <algorithm>
#include <cstdint>

namespace kavrel {
namespace {

constexpr double kExposureTopMs = 50.0;

// FREQ axes count spectrum lines but are labelled in tenths, like the FREQ indicator.
double axisLabelScale(Feature feature) {
    return feature == Feature::Freq ? 10.0 : 1.0;
}

// The unzoomed range of a feature's axis.
AxisRange fullRange(Feature feature) {
    return feature == Feature::Freq ? AxisRange{0.0, 127.0} : AxisRange{0.0, 1024.0};
}

// The range a feature's teach extent spans; an extent that no vector contributed to (minimum
// above maximum) gives the full range instead.
AxisRange extentRange(const TeachExtents& extents, Feature feature) {
    std::int32_t min = 0;
    std::int32_t max = 0;
    switch (feature) {
        case Feature::Freq:
            min = extents.freqMin, max = extents.freqMax;
            break;
        case Feature::Ampl:
            min = extents.amplMin, max = extents.amplMax;
            break;
        case Feature::Area:
            min = extents.areaMin, max = extents.areaMax;
            break;
        case Feature::Vlen:
            min = extents.vlenMin, max = extents.vlenMax;
            break;
        case Feature::Dmmv:
            min = extents.dmmvMin, max = extents.dmmvMax;
            break;
        case Feature::Expt:
            min = extents.exptMin, max = extents.exptMax;
            break;
    }
    if (min > max) return fullRange(feature);
    return {static_cast<double>(min), static_cast<double>(max)};
}

// A graph cannot show an axis without width: a single value is widened by one unit each side.
AxisRange withWidth(AxisRange range) {
    if (range.min < range.max) return range;
    return {range.min - 1.0, range.max + 1.0};
}

double limitInto(double value, AxisRange range) {
    return std::min(std::max(value, range.min), range.max);
}

// The current values in the units of one page's axes.
struct CurrentValues {
    double freq;
    double ampl;
    double area;
    double vlen;
    double dmmv;
    double expt;

    double of(Feature feature) const {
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
            case Feature::Expt:
                return expt;
        }
        return 0.0;
    }
};

CurrentValues valuesOf(const RunResult& r, double exptDivisor) {
    return {r.freq / 10.0,
            static_cast<double>(r.ampl),
            static_cast<double>(r.area),
            static_cast<double>(r.vlen),
            static_cast<double>(r.dmmv),
            r.exposure / exptDivisor};
}

AxisRange zoomedExposureAxis(const TeachExtents& e) {
    if (e.exposure2dMin > e.exposure2dMax) return {0.0, kExposureTopMs};
    return withWidth(
        {std::max(e.exposure2dMin - 1.0, 0.0), std::min(e.exposure2dMax + 1.0, kExposureTopMs)});
}

AxisRange exposureExtent(const TeachExtents& e) {
    if (e.exposure2dMin > e.exposure2dMax) return {0.0, kExposureTopMs};
    return {e.exposure2dMin, e.exposure2dMax};
}

}  // namespace

ExposureBand taughtExposureBand(const TeachVector& v) {
    const double lo = std::max((v.exposureTime - v.exposureTolerance) / 100.0, 0.0);
    const double hi = std::min((v.exposureTolerance + v.exposureTime) / 100.0, kExposureTopMs);
    const double taught = std::min(v.exposureTime / 100.0, kExposureTopMs);
    return {
        {ShapeKind::Rectangle, kExposureGraphX, {lo, hi}, colours::kGreen, colours::kLightGreen},
        {50.0, taught}};
}

CurrentResult2D planCurrentResult2D(const RunResult& result, const TeachExtents& extents, bool zoom,
                                    const TeachTable& table) {
    CurrentResult2D view;
    const CurrentValues values = valuesOf(result, 1000.0);

    for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
        const Projection& p = kProjections2D[g];
        // Zoom off shows each feature's whole axis; the 2D page has no EXPT projection.
        const AxisRange xLimit = zoom ? extentRange(extents, p.x) : fullRange(p.x);
        const AxisRange yLimit = zoom ? extentRange(extents, p.y) : fullRange(p.y);
        ProjectionView& out = view.projections[g];
        out.x = zoom ? withZoomMargin(xLimit) : xLimit;
        out.y = zoom ? withZoomMargin(yLimit) : yLimit;
        out.xLabelScale = axisLabelScale(p.x);
        out.cursor = {limitInto(values.of(p.x), xLimit), limitInto(values.of(p.y), yLimit)};
    }

    const AxisRange exposureLimit = zoom ? exposureExtent(extents) : AxisRange{0.0, kExposureTopMs};
    view.exposureY = zoom ? zoomedExposureAxis(extents) : exposureLimit;
    view.exposureCursor1 = {50.0, limitInto(values.expt, exposureLimit)};

    // A matched row number beyond the table names no vector: no band rather than a stray read.
    if (result.matchedVector < kTeachRows) {
        view.matchedBand = taughtExposureBand(table.rows[result.matchedVector]);
    }
    return view;
}

CurrentResult3D planCurrentResult3D(const RunResult& result, const TeachExtents& extents) {
    CurrentResult3D view;
    const CurrentValues values = valuesOf(result, 10.0);
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        const Projection& p = kProjections3D[g];
        const AxisRange xLimit = extentRange(extents, p.x);
        const AxisRange yLimit = extentRange(extents, p.y);
        ProjectionView& out = view.projections[g];
        // The page's axes always fit the extents, as the 2D page's do with zoom on.
        out.x = withZoomMargin(xLimit);
        out.y = withZoomMargin(yLimit);
        out.xLabelScale = axisLabelScale(p.x);
        out.cursor = {limitInto(values.of(p.x), xLimit), limitInto(values.of(p.y), yLimit)};
    }
    return view;
}

}  // namespace kavrel
