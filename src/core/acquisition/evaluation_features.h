#pragma once

#include <array>
#include <cstddef>

#include "core/acquisition/plot_geometry.h"

namespace kavrel {

// The features compared with the teach vectors; they name the axes of the evaluation graphs.
enum class Feature { Freq, Ampl, Area, Vlen, Dmmv, Expt };

// One projection graph: x feature against y feature.
struct Projection {
    Feature x;
    Feature y;
};

// The 2D evaluation page's seven projection graphs; an index into this table names a graph.
inline constexpr std::size_t kProjectionCount2D = 7;
inline constexpr std::array<Projection, kProjectionCount2D> kProjections2D = {{
    {Feature::Freq, Feature::Ampl},
    {Feature::Freq, Feature::Area},
    {Feature::Freq, Feature::Vlen},
    {Feature::Freq, Feature::Dmmv},
    {Feature::Vlen, Feature::Ampl},
    {Feature::Vlen, Feature::Area},
    {Feature::Vlen, Feature::Dmmv},
}};

// The 3D evaluation page's eleven projection graphs, in the page's order.
inline constexpr std::size_t kProjectionCount3D = 11;
inline constexpr std::array<Projection, kProjectionCount3D> kProjections3D = {{
    {Feature::Freq, Feature::Area},
    {Feature::Freq, Feature::Ampl},
    {Feature::Freq, Feature::Vlen},
    {Feature::Area, Feature::Ampl},
    {Feature::Vlen, Feature::Ampl},
    {Feature::Vlen, Feature::Area},
    {Feature::Vlen, Feature::Dmmv},
    {Feature::Vlen, Feature::Expt},
    {Feature::Ampl, Feature::Expt},
    {Feature::Area, Feature::Expt},
    {Feature::Dmmv, Feature::Expt},
}};

// GRAPHexposure's x axis carries no meaning; exposure bands span it.
inline constexpr AxisRange kExposureGraphX{1.0, 100.0};

}  // namespace kavrel
