/*
 * Proposes the tolerances a taught row needs to take in a set of samples, and words the proposal.
 * proposeTolerance measures each compared feature's largest deviation from the taught value in
 * tolerance steps and derives TOL and, where the mode has it, E-TOL. It then tries them on a copy
 * of the table and, if the row now overlaps others, searches for the largest TOL that avoids this.
 * proposalText puts the outcome into one line.
 */
#include "core/teach/tolerance_proposal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/acquisition/feature_spread.h"
#include "core/teach/teach_overlap.h"

namespace kavrel {
namespace {

// How many axis units one step of the feature's tolerance field is worth: TOL counts tenths of a
// line for FREQ, E-TOL hundredths of a millisecond.
double toleranceStep(Feature feature, std::uint16_t calcMode) {
    if (feature == Feature::Freq) return 0.1;
    if (feature == Feature::Expt && usesExposureTolerance(calcMode)) return 0.01;
    return 1.0;
}

// The larger of two allowances wins: a relative margin, or a fixed number of steps on top. The
// 1e-9 keeps rounding noise from costing a step: 7.0000000001 rounds up to 7, not 8. Results
// beyond 16 bits saturate.
std::uint16_t toleranceFor(double widestSteps) {
    const double withMargin = std::ceil(widestSteps * (1.0 + kToleranceMargin) - 1e-9);
    const double needed = std::max(withMargin, std::ceil(widestSteps - 1e-9) + kToleranceFloor);
    return static_cast<std::uint16_t>(
        std::min(needed, double{std::numeric_limits<std::uint16_t>::max()}));
}

std::string rangeText(const FeatureRange& r) {
    char text[96];
    switch (r.feature) {
        case Feature::Freq:
            std::snprintf(text, sizeof text, "FREQ varies %.1f..%.1f lines", r.lo, r.hi);
            break;
        case Feature::Expt:
            // On the 3D axis EXPT counts hundredths; the teach column shows milliseconds.
            std::snprintf(text, sizeof text, "EXPT varies %.2f..%.2f ms", r.lo, r.hi);
            break;
        default:
            std::snprintf(text, sizeof text, "%s varies %.0f..%.0f", featureTitle(r.feature), r.lo,
                          r.hi);
    }
    return text;
}

bool overlapsAny(const TeachTable& table, std::uint16_t maxVectorNo, std::uint16_t calcMode,
                 int row) {
    return !rowsOverlapping(table, maxVectorNo, calcMode, row).empty();
}

}  // namespace

std::optional<ToleranceProposal> proposeTolerance(std::uint16_t calcMode, std::uint16_t maxVectorNo,
                                                  const TeachTable& table, int row,
                                                  std::span<const FeatureSample> samples) {
    const std::vector<Feature> features = comparedFeatures(calcMode);
    if (samples.empty() || features.empty() || row < 0 || row >= kTeachRows) return std::nullopt;
    const TeachVector& taught = table.rows[static_cast<std::size_t>(row)];

    ToleranceProposal p;
    p.row = row;
    double widestTol = 0.0;
    double widestExposure = 0.0;
    bool firstTol = true;
    for (const Feature f : features) {
        // Inverted infinities let the first sample set both ends; samples is known not to be empty
        // here.
        FeatureRange range{f, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
        const double centre = taughtValue(taught, f, calcMode);
        double widest = 0.0;
        for (const FeatureSample& s : samples) {
            const double v = sampleValue(s, f, calcMode);
            range.lo = std::min(range.lo, v);
            range.hi = std::max(range.hi, v);
            // Counting in steps lets features with different units share one TOL: FREQ at 12.7
            // against a taught 12.0 is 7 steps, AMPL off by 5 is 5.
            widest = std::max(widest, std::abs(v - centre) / toleranceStep(f, calcMode));
        }
        if (f == Feature::Expt && usesExposureTolerance(calcMode)) {
            widestExposure = widest;
        } else if (firstTol || widest > widestTol) {
            // firstTol makes the first feature under TOL the deciding one even when nothing
            // deviates; on a tie the earlier feature stays.
            widestTol = widest;
            p.decidingFeature = f;
            firstTol = false;
        }
        // The 3D axis counts EXPT in hundredths; the range reads in milliseconds like the column.
        if (f == Feature::Expt && !usesExposureTolerance(calcMode)) {
            // widest was already taken in hundredths, so this changes only the reported range: 250
            // becomes 2.50.
            range.lo /= 100.0;
            range.hi /= 100.0;
        }
        p.ranges.push_back(range);
    }
    p.tolerance = toleranceFor(widestTol);
    if (usesExposureTolerance(calcMode)) p.exposureTolerance = toleranceFor(widestExposure);

    TeachTable proposed = table;
    // withProposal reads both tolerances from p, so they must be set by now.
    proposed.rows[static_cast<std::size_t>(row)] = withProposal(taught, p);
    p.overlaps = rowsOverlapping(proposed, maxVectorNo, calcMode, row);
    if (!p.overlaps.empty()) {
        // Overlap only grows with the tolerance: the largest clear TOL is found by halving.
        auto overlapsWith = [&](std::uint16_t tolerance) {
            proposed.rows[static_cast<std::size_t>(row)].tolerance = tolerance;
            return overlapsAny(proposed, maxVectorNo, calcMode, row);
        };
        // Only TOL varies in the search, a proposed E-TOL stays in place. If the row overlaps even
        // at TOL 0, largestClearTolerance stays empty.
        if (!overlapsWith(0)) {
            int clear = 0;
            int overlapping = p.tolerance;
            // `clear` stays a TOL without overlap and `overlapping` one with it, until they are
            // neighbours. With 12 proposed and 7 the largest clear value, the pair goes 0/12,
            // 6/12, 6/9, 7/9, 7/8.
            while (overlapping - clear > 1) {
                const int middle = (clear + overlapping) / 2;
                (overlapsWith(static_cast<std::uint16_t>(middle)) ? overlapping : clear) = middle;
            }
            p.largestClearTolerance = static_cast<std::uint16_t>(clear);
        }
    }
    return p;
}

TeachVector withProposal(TeachVector vector, const ToleranceProposal& proposal) {
    vector.tolerance = proposal.tolerance;
    // Without a proposed E-TOL the vector keeps the one it has.
    if (proposal.exposureTolerance) vector.exposureTolerance = *proposal.exposureTolerance;
    return vector;
}

std::string proposalText(const ToleranceProposal& p) {
    std::string text;
    for (const FeatureRange& r : p.ranges)
        if (r.feature == p.decidingFeature)
            text = rangeText(r) + ": TOL " + std::to_string(p.tolerance);
    if (p.exposureTolerance) {
        for (const FeatureRange& r : p.ranges) {
            if (r.feature != Feature::Expt) continue;
            char etol[32];
            std::snprintf(etol, sizeof etol, "%.2f", *p.exposureTolerance / 100.0);
            text += "; " + rangeText(r) + ": E-TOL " + etol;
        }
    }
    if (!p.overlaps.empty()) {
        text += "; overlaps row";
        if (p.overlaps.size() > 1) text += 's';
        for (std::size_t i = 0; i < p.overlaps.size(); ++i)
            text += (i == 0 ? " " : ", ") + std::to_string(p.overlaps[i] + 1);
        // This tests whether a value is present, so a largest clear TOL of 0 is still reported as
        // keeping the rows apart.
        text += p.largestClearTolerance
                    ? ": TOL " + std::to_string(*p.largestClearTolerance) + " keeps them apart"
                    : ": no TOL keeps them apart";
    }
    return text;
}

}  // namespace kavrel
