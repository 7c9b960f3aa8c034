#include "core/acquisition/video_saturation.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

using Profile = std::array<std::int16_t, kVideoSamples>;

Profile flatProfile(std::int16_t level) {
    Profile p{};
    p.fill(level);
    return p;
}

std::array<double, kVideoSamples> pixelPositions() {
    std::array<double, kVideoSamples> x{};
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 4.0 * static_cast<double>(i);
    return x;
}

TEST(VideoSaturation, MoreThanFourSamplesAtTheTopAreSaturated) {
    struct Case {
        std::vector<std::size_t> atTop;
        bool saturated;
    };
    for (const Case& c : {Case{{}, false}, Case{{10}, false}, Case{{10, 11, 12, 13}, false},
                          Case{{10, 11, 12, 13, 14}, true}, Case{{0, 50, 100, 150, 255}, true}}) {
        SCOPED_TRACE(c.atTop.size());
        Profile p = flatProfile(2000);
        for (const std::size_t i : c.atTop) p[i] = 4095;
        const VideoSaturation s = findSaturation(p, 4095);
        EXPECT_EQ(s.samplesAtTop, static_cast<int>(c.atTop.size()));
        EXPECT_EQ(s.saturated, c.saturated);
    }
}

TEST(VideoSaturation, TheTopIsWithinOneCodeOfVideoMax) {
    // A receiver stating 4096 codes clips at 4095; one code below its top is not clipped.
    EXPECT_TRUE(findSaturation(flatProfile(4095), 4096).saturated);
    EXPECT_TRUE(findSaturation(flatProfile(4095), 4095).saturated);
    EXPECT_FALSE(findSaturation(flatProfile(4093), 4095).saturated);
    EXPECT_TRUE(findSaturation(flatProfile(1023), 1024).saturated);
    // Without a known range nothing is judged.
    EXPECT_FALSE(findSaturation(flatProfile(0), 0).saturated);
    EXPECT_FALSE(findSaturation(flatProfile(1), 1).saturated);
}

TEST(VideoSaturation, StretchesAreTheRunsAtTheTop) {
    Profile p = flatProfile(100);
    for (std::size_t i = 20; i <= 29; ++i) p[i] = 4095;
    p[40] = 4095;
    for (std::size_t i = 250; i < kVideoSamples; ++i) p[i] = 4095;
    const VideoSaturation s = findSaturation(p, 4095);
    EXPECT_EQ(s.samplesAtTop, 17);
    EXPECT_EQ(s.stretches,
              (std::vector<SampleStretch>{{20, 29}, {40, 40}, {250, kVideoSamples - 1}}));
}

TEST(VideoSaturation, MarksBandTheTopOverEachStretch) {
    Profile p = flatProfile(100);
    for (std::size_t i = 20; i <= 29; ++i) p[i] = 4095;
    p[40] = 4095;
    const auto marks = saturationMarks(findSaturation(p, 4095), pixelPositions(), 4095);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x, (AxisRange{80.0, 116.0}));
    // Under the flat top, which stays visible above the band.
    EXPECT_NEAR(marks[0].y.max, 4095.0 * 0.97, 1e-9);
    EXPECT_NEAR(marks[0].y.min, 4095.0 * 0.93, 1e-9);
    EXPECT_EQ(marks[0].fill, kSaturationMarkColour);
    // A single sample gets half a pixel step each side, so it can be seen.
    EXPECT_EQ(marks[1].x, (AxisRange{158.0, 162.0}));

    // Four samples at the top are no saturation and get no mark.
    Profile speck = flatProfile(100);
    for (std::size_t i = 0; i < 4; ++i) speck[i] = 4095;
    EXPECT_TRUE(saturationMarks(findSaturation(speck, 4095), pixelPositions(), 4095).empty());
}

}  // namespace
}  // namespace kavrel
