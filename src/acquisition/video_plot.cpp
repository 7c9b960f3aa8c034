/*
 * Turns one line of video samples into curve points and picks the scaling of the y axis they are
 * drawn on.
 */
#include "acquisition/video_plot.h"

namespace kavrel {

VideoPlot planVideoPlot(const std::array<double, kVideoSamples>& xValues,
                        const std::array<std::int16_t, kVideoSamples>& samples) {
    VideoPlot plot;
    plot.x = xValues;
    for (std::size_t i = 0; i < kVideoSamples; ++i) plot.y[i] = samples[i];
    return plot;
}

AxisScaling videoYScaling(VideoGraph graph, bool autoscale, std::uint16_t videoMax) {
    if (graph == VideoGraph::Eval || autoscale) return {true, {}};
    // With videoMax 4095 the fixed range is 1 to 4095 for Large, 0 to 4095 otherwise.
    const double bottom = graph == VideoGraph::Large ? 1.0 : 0.0;
    return {false, {bottom, static_cast<double>(videoMax)}};
}

}  // namespace kavrel
