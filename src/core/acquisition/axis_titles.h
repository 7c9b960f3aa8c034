#pragma once

#include <string_view>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/teach_drawing.h"

namespace kavrel {

// The titles of an evaluation graph's axes: the feature and the unit its tick labels read in.
struct AxisTitles {
    std::string_view x;
    std::string_view y;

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

constexpr AxisTitles projectionAxisTitles(const Projection& projection) {
    return {featureAxisTitle(projection.x), featureAxisTitle(projection.y)};
}

// GRAPHexposure: the band of the current row in milliseconds over an axis without meaning.
inline constexpr AxisTitles kExposureGraphTitles{"", "EXPT [ms]"};

}  // namespace kavrel
