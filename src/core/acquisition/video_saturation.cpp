/*
 * Finds where an intensity profile sits at the receiver's top value and turns those places into
 * rectangles for the video graph. findSaturation counts the samples and groups neighbours into
 * stretches; saturationMarks takes that result with the same videoMax and the samples' x
 * positions.
 */
#include "core/acquisition/video_saturation.h"

namespace kavrel {

namespace {

// The band lies just under the top, so the flat stretch of the profile stays visible above it.
constexpr double kMarkTop = 0.97;
constexpr double kMarkBottom = 0.93;

}  // namespace

VideoSaturation findSaturation(const std::array<std::int16_t, kVideoSamples>& samples,
                               std::uint16_t videoMax) {
    VideoSaturation result;
    if (videoMax < 2) return result;
    const int top = videoMax - 1;
    bool inStretch = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] < top) {
            inStretch = false;
            continue;
        }
        ++result.samplesAtTop;
        if (inStretch) {
            // inStretch is set only after a push, so back() has an element here.
            result.stretches.back().last = i;
        } else {
            result.stretches.push_back({i, i});
            inStretch = true;
        }
    }
    // The count runs over all stretches together: 4 samples at the top are tolerated, 5 are not.
    // The stretches stay in the result either way.
    result.saturated = result.samplesAtTop > kSaturatedSampleLimit;
    return result;
}

std::vector<PlotShape> saturationMarks(const VideoSaturation& saturation,
                                       const std::array<double, kVideoSamples>& xValues,
                                       std::uint16_t videoMax) {
    std::vector<PlotShape> marks;
    if (!saturation.saturated) return marks;
    const double top = videoMax;
    const AxisRange band{top * kMarkBottom, top * kMarkTop};
    for (const SampleStretch& s : saturation.stretches) {
        double from = xValues[s.first];
        double to = xValues[s.last];
        if (s.first == s.last) {
            // One sample has no width of its own, so the spacing to the next sample, or to the
            // previous one at the end, supplies it: positions 10 and 14 give a band from 8 to 12.
            const double neighbour = s.first + 1 < xValues.size() ? xValues[s.first + 1]
                                     : s.first > 0                ? xValues[s.first - 1]
                                                                  : from + 1.0;
            const double half = neighbour > from ? (neighbour - from) / 2 : (from - neighbour) / 2;
            from -= half;
            to += half;
        }
        marks.push_back(
            {ShapeKind::Rectangle, {from, to}, band, kSaturationMarkColour, kSaturationMarkColour});
    }
    return marks;
}

}  // namespace kavrel
