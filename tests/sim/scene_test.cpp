#include "sim/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sim/lighting_regulation.h"
#include "sim/scene_features.h"
#include "sim/scene_spectrum.h"

namespace kavrel::sim {
namespace {

constexpr Lighting kLit{600, 1000};

TEST(Scene, IsReproducibleUnderASeedAndMovesOnWithEachTick) {
    Scene a({7, 12.8, 0.02}, 4095), b({7, 12.8, 0.02}, 4095), other({8, 12.8, 0.02}, 4095);
    EXPECT_EQ(a.profile(kLit), b.profile(kLit));
    EXPECT_NE(a.profile(kLit), other.profile(kLit));
    const Profile before = a.profile(kLit);
    a.advance();
    EXPECT_NE(a.profile(kLit), before);
}

TEST(Scene, LevelFollowsPowerAndExposureAndStaysInRange) {
    Scene s({1, 12.8, 0.02}, 4095);
    const auto mean = [](const Profile& p) {
        double sum = 0;
        for (auto v : p) sum += v;
        return sum / kProfilePoints;
    };
    EXPECT_LT(mean(s.profile({0, 1000})), 60.0);  // LED off: only noise
    EXPECT_NEAR(mean(s.profile({300, 1000})) * 2, mean(s.profile({600, 1000})), 60.0);
    for (auto v : s.profile({1000, 60000})) EXPECT_TRUE(v >= 0 && v <= 4095);
}

TEST(SceneSpectrum, PureStripesPeakAtTheirBinWithTheirAmplitude) {
    Profile p{};
    for (int i = 0; i < kProfilePoints; ++i)
        p[i] = static_cast<std::int16_t>(
            std::lround(1000 + 400 * std::sin(2 * std::numbers::pi * 16 * i / 256.0)));
    const Spectrum s = amplitudeSpectrum(p);
    EXPECT_EQ(s[0], 1000);
    EXPECT_NEAR(s[16], 400, 2);
    EXPECT_LE(s[15], 2);
    EXPECT_EQ(s[16], s[256 - 16]);  // mirrored half
}

TEST(SceneFeatures, FrequencyAreaAndWindowsFollowTheSet) {
    Scene scene({3, 12.8, 0.0}, 4095);  // 256 / 12.8 = 20 stripes: FREQ near 200 tenths
    const Profile p = scene.profile(kLit);
    const Spectrum s = amplitudeSpectrum(p);
    ParameterSet set;
    set.spectraEvalBeg = 10;
    set.spectraEvalEnd = 1270;
    set.maxMinWindow = 16;

    set.spectraAreaSplit = 1000;  // everything of note lies below the split
    const Features below = extractFeatures(p, s, set, kLit);
    EXPECT_NEAR(below.freq, 200, 5);
    EXPECT_GT(below.ampl, 100);
    EXPECT_GT(below.area, 900);
    set.spectraAreaSplit = 100;
    EXPECT_LT(extractFeatures(p, s, set, kLit).area, 200);

    set.spectraEvalBeg = 300;  // a window above the stripes finds their harmonic at 40 lines
    EXPECT_NEAR(extractFeatures(p, s, set, kLit).freq, 400, 10);

    set.maxMinWindow = 128;  // wider windows see more of each stripe
    EXPECT_GE(extractFeatures(p, s, set, kLit).dmmv, below.dmmv);
    EXPECT_EQ(below.exposureUs, 1000);
}

TEST(SceneFeatures, FirMarkersListTheStrongestPeaks) {
    Scene scene({3, 12.8, 0.0}, 4095);
    const Profile p = scene.profile(kLit);
    const Spectrum s = amplitudeSpectrum(p);
    ParameterSet set;
    set.spectraEvalEnd = 1270;
    set.firFilterType = 1;
    set.firFilterNpoint = 2;
    const Features f = extractFeatures(p, s, set, kLit);
    EXPECT_NEAR(f.firMarkers[0], 20, 1);
    EXPECT_NEAR(f.firMarkers[1], 40, 1);
    EXPECT_EQ(f.firMarkers[2], 0);
}

TEST(LightingRegulation, DynamicModesBringTheLevelTowardsHalfRange) {
    Scene scene({1, 12.8, 0.0}, 4095);
    Lighting exposure{600, 100};
    Lighting power{50, 1000};
    for (int i = 0; i < 20; ++i) {
        exposure = regulateLighting(scene, exposure, kExposureDynamicExposure);
        power = regulateLighting(scene, power, kExposureDynamicPower);
    }
    EXPECT_NEAR(scene.meanLevel(exposure), 2047, 40);
    EXPECT_EQ(exposure.power, 600);
    EXPECT_NEAR(scene.meanLevel(power), 2047, 40);
    EXPECT_EQ(power.exposureUs, 1000);
    const Lighting fixed{600, 100};
    EXPECT_EQ(regulateLighting(scene, fixed, kExposureStatic).exposureUs, 100);
}

}  // namespace
}  // namespace kavrel::sim
