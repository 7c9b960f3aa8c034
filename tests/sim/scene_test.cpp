/*
 * Checks the simulated line from the raw profile to the evaluated features. A Scene turns a view
 * of the line, a lighting and a measurement number into a Profile; the spectrum functions turn
 * that into amplitudes, and extractFeatures reduces both to a few numbers under a ParameterSet.
 * regulateLighting closes the loop by deriving the next lighting from the scene and the present
 * one. The same seed and measurement number give the same profile, and tests that compare shapes
 * or exact frequencies set the noise to 0.
 */
#include "sim/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "sim/lighting_regulation.h"
#include "sim/scene_features.h"
#include "sim/scene_spectrum.h"
#include "sim/surfaces.h"

namespace kavrel::sim {
namespace {

// Power comes first, then the exposure time in microseconds.
constexpr Lighting kLit{600, 1000};
const LineView kFirstSurface{};

// Stripes of `period` pixels with their second harmonic, as a surface of the line shows them.
Profile stripes(double period) {
    Profile p{};
    for (int i = 0; i < kProfilePoints; ++i) {
        const double phase = 2.0 * std::numbers::pi * i / period;
        p[i] = static_cast<std::int16_t>(
            std::lround(1500.0 * (1.0 + 0.4 * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)))));
    }
    return p;
}

ParameterSet wholeSpectrum() {
    ParameterSet set;
    set.spectraEvalBeg = 10;
    set.spectraEvalEnd = 1270;
    set.spectraAreaSplit = 300;
    set.maxMinWindow = 16;
    return set;
}

double mean(const Profile& p) {
    double sum = 0;
    for (auto v : p) sum += v;
    return sum / kProfilePoints;
}

TEST(Scene, IsReproducibleUnderASeedAndItsNoiseChangesWithEachMeasurement) {
    const Scene a({7, 0.02, {}}, 4095), b({7, 0.02, {}}, 4095), other({8, 0.02, {}}, 4095);
    EXPECT_EQ(a.profile(kFirstSurface, kLit, 3), b.profile(kFirstSurface, kLit, 3));
    EXPECT_NE(a.profile(kFirstSurface, kLit, 3), other.profile(kFirstSurface, kLit, 3));
    EXPECT_NE(a.profile(kFirstSurface, kLit, 3), a.profile(kFirstSurface, kLit, 4));
    const Scene quiet({7, 0.0, {}}, 4095);
    EXPECT_EQ(quiet.profile(kFirstSurface, kLit, 3), quiet.profile(kFirstSurface, kLit, 4));
}

TEST(Scene, LevelFollowsPowerExposureAndReflectanceAndStaysInRange) {
    const Scene s({1, 0.002, {}}, 4095);
    EXPECT_LT(mean(s.profile(kFirstSurface, {0, 1000}, 1)), 20.0);  // LED off: only noise
    // Half the power must give half the level. Both profiles use measurement 1, and the margin of
    // 30 leaves room for noise and rounding.
    EXPECT_NEAR(mean(s.profile(kFirstSurface, {300, 1000}, 1)) * 2,
                mean(s.profile(kFirstSurface, {600, 1000}, 1)), 30.0);
    // Full drive at 60 ms would go far beyond the converter's range, so this checks that the
    // profile is limited to 0..4095.
    for (auto v : s.profile(kFirstSurface, {1000, 60000}, 1)) EXPECT_TRUE(v >= 0 && v <= 4095);
    // Brushed metal (surface 2) sends back more light than the plastic.
    const LineView metal{1, 1, 0.0};
    EXPECT_GT(mean(s.profile(metal, kLit, 1)), 1.3 * mean(s.profile(kFirstSurface, kLit, 1)));
    // The ratio holds to 1e-9 although this scene has noise, so meanLevel has to be the
    // noise-free, unrounded level.
    EXPECT_NEAR(s.meanLevel(metal, kLit) / s.meanLevel(kFirstSurface, kLit),
                builtInSurfaces()[1].reflectance / builtInSurfaces()[0].reflectance, 1e-9);
}

TEST(Scene, DuringAChangeOverTheIncomingPartCoversTheLineFromTheLeft) {
    const Scene s({1, 0.0, {}}, 4095);
    const Profile plastic = s.profile({0, 0, 0.0}, kLit, 1);
    const Profile metal = s.profile({1, 1, 0.0}, kLit, 1);
    // A view names the leaving surface, the incoming one and how far the change has gone; 0.5 puts
    // the edge at point 128 of 256, where the two sums below are split.
    const Profile half = s.profile({0, 1, 0.5}, kLit, 1);
    // Left of the edge the metal comes in, right of it the plastic leaves.
    EXPECT_NE(half, plastic);
    EXPECT_NE(half, metal);
    double leftMean = 0, rightMean = 0;
    for (int i = 0; i < 128; ++i) leftMean += half[i] / 128.0;
    for (int i = 128; i < 256; ++i) rightMean += half[i] / 128.0;
    EXPECT_GT(leftMean, rightMean * 1.3);  // the brighter metal is on the left
}

TEST(Surfaces, EachBuiltInSurfaceHasItsOwnFeatures) {
    const Scene s({1, 0.0, {}}, 4095);
    const ParameterSet set = wholeSpectrum();
    std::set<int> frequencies;
    for (int i = 0; i < static_cast<int>(builtInSurfaces().size()); ++i) {
        const Profile p = s.profile({i, i, 0.0}, kLit, 1);
        const Features f = extractFeatures(p, amplitudeMagnitudes(p), set, kLit);
        // Stripes per line, which extractFeatures reports in tenths: the first surface with its 32
        // stripes must read 320, give or take 1.
        const double stripeLines =
            kProfilePoints / builtInSurfaces()[static_cast<std::size_t>(i)].period;
        EXPECT_NEAR(f.freq, stripeLines * 10.0, 1.0)
            << builtInSurfaces()[static_cast<std::size_t>(i)].name;
        // Dividing by 10 compares whole spectral lines, so two surfaces that fall on the same line
        // make the collection smaller than the surface list and fail the test.
        frequencies.insert(f.freq / 10);
    }
    EXPECT_EQ(frequencies.size(), builtInSurfaces().size());
}

TEST(Surfaces, FeaturesOfAPartAtRestJitterByAFewUnitsAtMost) {
    const Scene s({1, 0.002, {}}, 4095);
    const ParameterSet set = wholeSpectrum();
    for (int i = 0; i < static_cast<int>(builtInSurfaces().size()); ++i) {
        SCOPED_TRACE(builtInSurfaces()[static_cast<std::size_t>(i)].name);
        Features lo, hi;
        for (std::uint64_t m = 1; m <= 60; ++m) {
            const Profile p = s.profile({i, i, 0.0}, kLit, m);
            const Features f = extractFeatures(p, amplitudeMagnitudes(p), set, kLit);
            // The first measurement seeds both ends of the range; starting from default features
            // would mix values into the spread that were never measured.
            if (m == 1) lo = hi = f;
            // Pointers to the lower and upper bound travel with each new value, so one loop body
            // widens the range of all five features.
            for (auto [l, h, v] : {std::tuple{&lo.freq, &hi.freq, f.freq},
                                   {&lo.ampl, &hi.ampl, f.ampl},
                                   {&lo.area, &hi.area, f.area},
                                   {&lo.vlen, &hi.vlen, f.vlen},
                                   {&lo.dmmv, &hi.dmmv, f.dmmv}}) {
                *l = std::min(*l, v);
                *h = std::max(*h, v);
            }
        }
        // The default tolerance of a teach row is 4 in each feature's own unit.
        EXPECT_LE(hi.freq - lo.freq, 4);
        EXPECT_LE(hi.ampl - lo.ampl, 4);
        EXPECT_LE(hi.area - lo.area, 8);
        EXPECT_LE(hi.vlen - lo.vlen, 8);
        EXPECT_LE(hi.dmmv - lo.dmmv, 8);
        // Guards the limits above against passing for nothing: features stuck at zero would show
        // no spread either.
        EXPECT_GT(hi.ampl, 50);
    }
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
    EXPECT_NEAR(amplitudeMagnitudes(p)[16], s[16], 0.5);
}

TEST(SceneFeatures, FrequencyAreaAndWindowsFollowTheSet) {
    const Profile p = stripes(12.8);  // 256 / 12.8 = 20 stripes: FREQ 200 tenths
    const Spectrum s = amplitudeSpectrum(p);
    ParameterSet set = wholeSpectrum();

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
    const Profile p = stripes(12.8);
    const Spectrum s = amplitudeSpectrum(p);
    ParameterSet set;
    set.spectraEvalEnd = 1270;
    set.firFilterType = 1;
    set.firFilterNpoint = 2;
    const Features f = extractFeatures(p, s, set, kLit);
    // Markers are whole line numbers, unlike the frequency in tenths, and come strongest first: 20
    // for the stripes, 40 for the harmonic. Only two were asked for, so the third stays 0.
    EXPECT_NEAR(f.firMarkers[0], 20, 1);
    EXPECT_NEAR(f.firMarkers[1], 40, 1);
    EXPECT_EQ(f.firMarkers[2], 0);
}

TEST(LightingRegulation, DynamicModesBringTheLevelTowardsHalfRange) {
    const Scene scene({1, 0.0, {}}, 4095);
    const LineView metal{1, 1, 0.0};
    Lighting exposure{600, 100};
    Lighting power{50, 1000};
    // Each round starts from the lighting the last one returned, so the test covers where
    // regulation settles, not one step. The target is half of 4095; each mode may move only its
    // own quantity, so the power of 600 and the exposure of 1000 must survive.
    for (int i = 0; i < 20; ++i) {
        exposure = regulateLighting(scene, metal, exposure, kExposureDynamicExposure);
        power = regulateLighting(scene, metal, power, kExposureDynamicPower);
    }
    EXPECT_NEAR(scene.meanLevel(metal, exposure), 2047, 40);
    EXPECT_EQ(exposure.power, 600);
    EXPECT_NEAR(scene.meanLevel(metal, power), 2047, 40);
    EXPECT_EQ(power.exposureUs, 1000);
    const Lighting fixed{600, 100};
    EXPECT_EQ(regulateLighting(scene, metal, fixed, kExposureStatic).exposureUs, 100);
}

}  // namespace
}  // namespace kavrel::sim
