#include "sim/teach_matching.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/teach/teach_box.h"

namespace kavrel::sim {
namespace {

FeatureSample sampleOfFeatures(const Features& f) {
    return {f.freq, f.ampl, f.area, f.vlen, f.dmmv, f.exposureUs};
}

}  // namespace

// The box rule is the one the evaluation pages draw: what the window shows as a row's box is
// exactly where this sensor recognises the row.
Match matchTeachVector(const Features& features, const ParameterSet& set, const TeachTable& table) {
    // A mode beyond the known ones is evaluated as the last of them.
    const std::uint16_t calcMode = std::min<std::uint16_t>(set.calcMode, 16);
    const FeatureSample sample = sampleOfFeatures(features);
    const Feature first = comparedFeatures(calcMode).front();
    const int rows = activeRows(set.maxVectorNo);
    const int evalMode = set.evalMode;  // 0 FIRST HIT, 1 BEST HIT, 2 MIN DIST

    Match best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int row = 0; row < rows; ++row) {
        const TeachVector& v = table.rows[row];
        if (evalMode != 2 && !insideBox(sample, v, calcMode)) continue;
        const double distance = boxDistance(sample, v, calcMode);
        if (distance < bestDistance) {
            bestDistance = distance;
            best.row = static_cast<std::uint16_t>(row);
            // In the sensor's own units: tenths of a line for FREQ, hundredths of a millisecond
            // for EXPT.
            const double scale = first == Feature::Freq                                      ? 10.0
                                 : first == Feature::Expt && usesExposureTolerance(calcMode) ? 100.0
                                                                                             : 1.0;
            const double d =
                (sampleValue(sample, first, calcMode) - taughtValue(v, first, calcMode)) * scale;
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
