#include "sim/teach_matching.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kavrel::sim {
namespace {

enum class Feature { Freq, Ampl, Area, Vlen, Dmmv, Expt };

// Features each calculation mode evaluates, in the order of the mode's name.
std::vector<Feature> modeFeatures(int calcMode) {
    using F = Feature;
    switch (calcMode) {
        case 0:
            return {F::Freq};
        case 1:
            return {F::Ampl};
        case 2:
            return {F::Area};
        case 3:
            return {F::Vlen};
        case 4:
            return {F::Dmmv};
        case 5:
            return {F::Freq, F::Ampl, F::Expt};
        case 6:
            return {F::Freq, F::Area, F::Expt};
        case 7:
            return {F::Freq, F::Vlen, F::Expt};
        case 8:
            return {F::Vlen, F::Ampl, F::Expt};
        case 9:
            return {F::Vlen, F::Area, F::Expt};
        case 10:
            return {F::Vlen, F::Dmmv, F::Expt};
        case 11:
            return {F::Freq, F::Area, F::Ampl};
        case 12:
            return {F::Freq, F::Vlen, F::Ampl};
        case 13:
            return {F::Vlen, F::Ampl, F::Expt};
        case 14:
            return {F::Vlen, F::Area, F::Expt};
        case 15:
            return {F::Vlen, F::Area, F::Ampl};
        default:
            return {F::Vlen, F::Dmmv, F::Expt};
    }
}

double measured(const Features& f, Feature which) {
    switch (which) {
        case Feature::Freq:
            return f.freq;
        case Feature::Ampl:
            return f.ampl;
        case Feature::Area:
            return f.area;
        case Feature::Vlen:
            return f.vlen;
        case Feature::Dmmv:
            return f.dmmv;
        case Feature::Expt:
            return f.exposureUs / 10.0;  // teach vectors count 1/100 ms
    }
    return 0.0;
}

double taught(const TeachVector& v, Feature which) {
    switch (which) {
        case Feature::Freq:
            return v.frequency;
        case Feature::Ampl:
            return v.amplitude;
        case Feature::Area:
            return v.areaRatio;
        case Feature::Vlen:
            return v.vlen;
        case Feature::Dmmv:
            return v.dmmv;
        case Feature::Expt:
            return v.exposureTime;
    }
    return 0.0;
}

double tolerance(const TeachVector& v, Feature which) {
    return which == Feature::Expt ? v.exposureTolerance : v.tolerance;
}

}  // namespace

Match matchTeachVector(const Features& features, const ParameterSet& set, const TeachTable& table) {
    const auto used = modeFeatures(set.calcMode);
    const int rows = std::clamp(int{set.maxVectorNo}, 1, kTeachRows);
    const int evalMode = set.evalMode;  // 0 FIRST HIT, 1 BEST HIT, 2 MIN DIST

    Match best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int row = 0; row < rows; ++row) {
        const TeachVector& v = table.rows[row];
        bool inside = true;
        double distance = 0.0;
        for (Feature f : used) {
            const double d = measured(features, f) - taught(v, f);
            const double tol = tolerance(v, f);
            inside = inside && std::abs(d) <= tol;
            const double scaled = d / std::max(tol, 1.0);
            distance += scaled * scaled;
        }
        if (!inside && evalMode != 2) continue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best.row = static_cast<std::uint16_t>(row);
            const double d = measured(features, used.front()) - taught(v, used.front());
            best.deviation = static_cast<std::int16_t>(std::clamp(std::lround(d), -32768L, 32767L));
        }
        if (evalMode == 0) break;
    }
    return best;
}

std::int16_t correlationPercent(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
    const std::size_t n = std::min({a.size(), b.size(), std::size_t{kSpectrumBins}});
    if (n < 3) return 0;
    double meanA = 0.0, meanB = 0.0;
    for (std::size_t k = 1; k < n; ++k) {
        meanA += a[k];
        meanB += b[k];
    }
    meanA /= static_cast<double>(n - 1);
    meanB /= static_cast<double>(n - 1);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t k = 1; k < n; ++k) {
        ab += (a[k] - meanA) * (b[k] - meanB);
        aa += (a[k] - meanA) * (a[k] - meanA);
        bb += (b[k] - meanB) * (b[k] - meanB);
    }
    if (aa <= 0.0 || bb <= 0.0) return 0;
    return static_cast<std::int16_t>(std::lround(100.0 * ab / std::sqrt(aa * bb)));
}

}  // namespace kavrel::sim
