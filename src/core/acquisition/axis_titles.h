#pragma once

#include <string_view>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/teach_drawing.h"

namespace kavrel {

// The titles of an evaluation graph's axes: the feature and the unit its tick labels read in,
// and the feature alone for a graph too small for the unit.
struct AxisTitles {
    std::string_view x;
    std::string_view y;
    std::string_view xShort;
    std::string_view yShort;

    friend bool operator==(const AxisTitles&, const AxisTitles&) = default;
};

// FREQ ticks read in tenths of a spectrum line and the projections' EXPT in the teach table's
// hundredths of a millisecond; the other features are plain counts.
constexpr std::string_view featureAxisTitle(Feature feature) {
    switch (feature) {
        case Feature::Freq:
            return "FREQ [1/10 line]";
        case Feature::Ampl:
            return "AMPL";
        case Feature::Area:
            return "AREA";
        case Feature::Vlen:
            return "VLEN";
        case Feature::Dmmv:
            return "DMMV";
        case Feature::Expt:
            return "EXPT [1/100 ms]";
    }
    return {};
}

constexpr std::string_view featureName(Feature feature) {
    const std::string_view title = featureAxisTitle(feature);
    return title.substr(0, title.find(' '));
}

constexpr AxisTitles projectionAxisTitles(const Projection& projection) {
    return {featureAxisTitle(projection.x), featureAxisTitle(projection.y),
            featureName(projection.x), featureName(projection.y)};
}

// GRAPHexposure: the band of a row and the current exposure in milliseconds, over an x axis
// that carries no value.
inline constexpr AxisTitles kExposureGraphTitles{"EXPT band", "EXPT [ms]", "band", "EXPT"};

}  // namespace kavrel
