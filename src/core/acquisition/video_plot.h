#pragma once

#include <array>
#include <cstdint>

#include "core/acquisition/plot_geometry.h"

namespace kavrel {

inline constexpr std::size_t kVideoSamples = 256;

// The three graphs that show the intensity profile.
enum class VideoGraph {
    Small,  // GRAPHVideoSmall, overview page
    Large,  // GRAPHVideo, video page
    Eval,   // GRAPHvideoEval, 3D evaluation page
};

// One video drawing: the window replaces the graph's plots with this red x/y plot and sets the
// x axis manually.
struct VideoPlot {
    std::array<double, kVideoSamples> x{};
    std::array<double, kVideoSamples> y{};
    AxisRange xAxis{1.0, 256.0};  // up to the last pixel position, at least 256
    Rgb colour = colours::kRed;
};

VideoPlot planVideoPlot(const std::array<double, kVideoSamples>& xValues,
                        const std::array<std::int16_t, kVideoSamples>& samples);

// The y axis of a video graph: automatic after its autoscale switch, otherwise up to videoMax
// from 1 on the video page and from 0 on the overview page. The 3D evaluation page scales itself.
AxisScaling videoYScaling(VideoGraph graph, bool autoscale, std::uint16_t videoMax);

}  // namespace kavrel
