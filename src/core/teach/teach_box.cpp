#include "core/teach/teach_box.h"

#include <algorithm>
#include <cmath>

#include "core/acquisition/feature_spread.h"
#include "core/config/mode_texts.h"

namespace kavrel {
namespace {

// Box edges are computed in doubles from whole numbers (tenths, hundredths); a value that lies
// on an edge must count as inside whatever the rounding of the division.
constexpr double kEdgeSlack = 1e-9;

// The smallest step of each feature on its axis: a box narrower than this still has this width
// for the distance, so a zero tolerance does not divide by zero.
double unitOf(Feature feature, std::uint16_t calcMode) {
    if (feature == Feature::Freq) return 0.1;
    if (feature == Feature::Expt) return usesExposureTolerance(calcMode) ? 0.01 : 1.0;
    return 1.0;
}

}  // namespace

FeatureSample sampleOf(const RunResult& r) {
    return {r.freq, r.ampl, r.area, r.vlen, r.dmmv, r.exposure};
}

std::vector<Feature> comparedFeatures(std::uint16_t calcMode) {
    std::vector<Feature> features;
    const auto used = featuresUsedByMode(calcMode);
    for (std::size_t i = 0; i < kFeatureCount; ++i)
        if (used[i]) features.push_back(kTeachFeatures[i]);
    // The mode's name gives its features in the order users read them ("VLEN/AMPL (2D) + EXPT");
    // a feature the name spells otherwise ("DELTA MAX-MIN VALUE") keeps its column's place.
    const std::string_view name = calcModeText(calcMode);
    std::stable_sort(features.begin(), features.end(), [name](Feature a, Feature b) {
        return name.find(featureTitle(a)) < name.find(featureTitle(b));
    });
    return features;
}

bool usesExposureTolerance(std::uint16_t calcMode) {
    return calcMode >= 5 && calcMode <= 10;
}

FeatureBounds boxBounds(const TeachVector& vector, Feature feature, std::uint16_t calcMode) {
    const TeachVectorBounds bounds = teachVectorBounds(vector);
    if (feature == Feature::Expt && usesExposureTolerance(calcMode)) return bounds.exposure2d;
    return bounds.of(feature);
}

double sampleValue(const FeatureSample& s, Feature feature, std::uint16_t calcMode) {
    switch (feature) {
        case Feature::Freq:
            return s.freq / 10.0;
        case Feature::Ampl:
            return s.ampl;
        case Feature::Area:
            return s.area;
        case Feature::Vlen:
            return s.vlen;
        case Feature::Dmmv:
            return s.dmmv;
        case Feature::Expt:
            return usesExposureTolerance(calcMode) ? s.exposureUs / 1000.0 : s.exposureUs / 10.0;
    }
    return 0.0;
}

double taughtValue(const TeachVector& v, Feature feature, std::uint16_t calcMode) {
    switch (feature) {
        case Feature::Freq:
            return v.frequency / 10.0;
        case Feature::Ampl:
            return v.amplitude;
        case Feature::Area:
            return v.areaRatio;
        case Feature::Vlen:
            return v.vlen;
        case Feature::Dmmv:
            return v.dmmv;
        case Feature::Expt:
            return usesExposureTolerance(calcMode) ? v.exposureTime / 100.0 : v.exposureTime;
    }
    return 0.0;
}

bool insideBox(const FeatureSample& sample, const TeachVector& vector, std::uint16_t calcMode) {
    for (const Feature f : comparedFeatures(calcMode)) {
        const FeatureBounds b = boxBounds(vector, f, calcMode);
        const double value = sampleValue(sample, f, calcMode);
        if (value < b.lo - kEdgeSlack || value > b.hi + kEdgeSlack) return false;
    }
    return true;
}

double boxDistance(const FeatureSample& sample, const TeachVector& vector, std::uint16_t calcMode) {
    double distance = 0.0;
    for (const Feature f : comparedFeatures(calcMode)) {
        const double centre = taughtValue(vector, f, calcMode);
        const double half =
            std::max(boxBounds(vector, f, calcMode).hi - centre, unitOf(f, calcMode));
        const double scaled = (sampleValue(sample, f, calcMode) - centre) / half;
        distance += scaled * scaled;
    }
    return distance;
}

int activeRows(std::uint16_t maxVectorNo) {
    return std::clamp(int{maxVectorNo}, 1, kTeachRows);
}

}  // namespace kavrel
