#include "core/acquisition/video_plot.h"

#include <algorithm>

namespace kavrel {

VideoPlot planVideoPlot(const std::array<double, kVideoSamples>& xValues,
                        const std::array<std::int16_t, kVideoSamples>& samples) {
    VideoPlot plot;
    plot.x = xValues;
    // The axis spans the pixel positions of the samples, so the whole line shows on any pixel
    // count; a 256-pixel receiver keeps the axis 1..256.
    plot.xAxis = {1.0, std::max(256.0, xValues.back())};
    for (std::size_t i = 0; i < kVideoSamples; ++i) plot.y[i] = samples[i];
    return plot;
}

AxisScaling videoYScaling(VideoGraph graph, bool autoscale, std::uint16_t videoMax) {
    if (graph == VideoGraph::Eval || autoscale) return {true, {}};
    const double bottom = graph == VideoGraph::Large ? 1.0 : 0.0;
    return {false, {bottom, static_cast<double>(videoMax)}};
}

}  // namespace kavrel
