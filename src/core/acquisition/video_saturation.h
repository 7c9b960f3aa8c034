#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/acquisition/plot_geometry.h"
#include "core/acquisition/video_plot.h"

namespace kavrel {

// A receiver that clips flattens the profile's top: the spectrum and the features (AMPL reads 0)
// then describe the clipping, not the surface. A few samples at the top are a bright speck; more
// than this many mean the exposure or the LED is too strong.
inline constexpr int kSaturatedSampleLimit = 4;

inline constexpr std::string_view kReceiverSaturatedText =
    "receiver saturated: lower EXPOSURE-TIME or LED POWER";

// The mark under a saturated stretch: an opaque orange band just below the top of the video graph.
inline constexpr Rgb kSaturationMarkColour = 0xFF8000;

// Samples first..last (indices into the profile, both included) at the top, side by side.
struct SampleStretch {
    std::size_t first = 0;
    std::size_t last = 0;

    friend bool operator==(const SampleStretch&, const SampleStretch&) = default;
};

struct VideoSaturation {
    int samplesAtTop = 0;
    // More than kSaturatedSampleLimit samples at the top.
    bool saturated = false;
    // Every run of samples at the top, in profile order.
    std::vector<SampleStretch> stretches;
};

// The profile against the receiver's largest value. A sample within one code of videoMax counts
// as at the top: a receiver that states its range as 4096 codes clips at 4095. A videoMax below 2
// tells nothing about the receiver, and nothing is judged saturated.
VideoSaturation findSaturation(const std::array<std::int16_t, kVideoSamples>& samples,
                               std::uint16_t videoMax);

// The bands that mark a saturated profile's stretches on a video graph whose x values are
// `xValues`: from the stretch's first to its last pixel position (a single sample half a position
// each side), from 93 % to 97 % of videoMax. None when the profile is not saturated.
std::vector<PlotShape> saturationMarks(const VideoSaturation& saturation,
                                       const std::array<double, kVideoSamples>& xValues,
                                       std::uint16_t videoMax);

}  // namespace kavrel
