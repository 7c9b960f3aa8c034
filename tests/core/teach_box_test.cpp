/*
 * Checks the tolerance box around a taught vector: which features a mode compares, where the box's
 * edges lie, whether a sample falls inside and how far off it is. One table of modes and features
 * drives both the feature test and the comparison with the bounds the drawing code uses, so
 * evaluation and picture cannot drift apart unnoticed. The other tests share a single taught
 * vector, around which their samples are chosen.
 */
#include "core/teach/teach_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

using F = Feature;

struct ModeFeatures {
    std::uint16_t calcMode;
    std::vector<Feature> features;
};

// The features of each mode in the order its name gives them.
const ModeFeatures kModeFeatures[] = {
    {0, {F::Freq}},
    {1, {F::Ampl}},
    {2, {F::Area}},
    {3, {F::Vlen}},
    {4, {F::Dmmv}},
    {5, {F::Freq, F::Ampl, F::Expt}},
    {6, {F::Freq, F::Area, F::Expt}},
    {7, {F::Freq, F::Vlen, F::Expt}},
    {8, {F::Vlen, F::Ampl, F::Expt}},
    {9, {F::Vlen, F::Area, F::Expt}},
    {10, {F::Vlen, F::Dmmv, F::Expt}},
    {11, {F::Freq, F::Area, F::Ampl}},
    {12, {F::Freq, F::Vlen, F::Ampl}},
    {13, {F::Vlen, F::Ampl, F::Expt}},
    {14, {F::Vlen, F::Area, F::Expt}},
    {15, {F::Vlen, F::Area, F::Ampl}},
    {16, {F::Vlen, F::Dmmv, F::Expt}},
};

TEST(TeachBox, EachModeComparesTheFeaturesOfItsName) {
    for (const auto& m : kModeFeatures)
        EXPECT_EQ(comparedFeatures(m.calcMode), m.features) << "mode " << m.calcMode;
    // 16 is the last mode in the table; a number beyond it compares nothing.
    EXPECT_TRUE(comparedFeatures(17).empty());
}

// The taught exposure time counts in steps of 10 µs while a sample carries plain µs, so 100 here
// corresponds to 1000 in the samples below.
TeachVector vector() {
    TeachVector v;
    v.frequency = 320;  // 32.0 lines
    v.amplitude = 200;
    v.areaRatio = 500;
    v.vlen = 300;
    v.dmmv = 40;
    v.exposureTime = 100;  // 1.00 ms
    v.tolerance = 10;
    v.exposureTolerance = 5;
    return v;
}

TEST(TeachBox, TheBoxIsTheOneTheEvaluationPagesDraw) {
    const TeachVector v = vector();
    const TeachVectorBounds drawn = teachVectorBounds(v);
    for (const auto& m : kModeFeatures) {
        for (const Feature f : m.features) {
            // Up to mode 10 the exposure is bounded by its own tolerance, from mode 11 on by the
            // general one. AREA, VLEN and the rest have one pair of bounds for all modes.
            const FeatureBounds expected =
                f == F::Expt && m.calcMode <= 10 ? drawn.exposure2d : drawn.of(f);
            EXPECT_EQ(boxBounds(v, f, m.calcMode), expected)
                << "mode " << m.calcMode << " feature " << static_cast<int>(f);
        }
    }
}

struct InsideCase {
    const char* what;
    std::uint16_t calcMode;
    FeatureSample sample;
    bool inside;
};

TEST(TeachBox, ASampleIsInsideWhenEveryComparedFeatureIs) {
    // Taught FREQ 320, AMPL 200, AREA 500, VLEN 300, DMMV 40, EXPT 1000 µs; TOL 10, E-TOL 5.
    const InsideCase cases[] = {
        {"FREQ on the lower edge", 0, {310, 0, 0, 0, 0, 0}, true},
        {"FREQ on the upper edge", 0, {330, 0, 0, 0, 0, 0}, true},
        {"FREQ a tenth beyond", 0, {331, 0, 0, 0, 0, 0}, false},
        {"FREQ mode ignores AMPL", 0, {320, 900, 0, 0, 0, 0}, true},
        {"AMPL a step below", 1, {320, 189, 0, 0, 0, 0}, false},
        {"AMPL on the edge", 1, {0, 210, 0, 0, 0, 0}, true},
        {"2D EXPT inside E-TOL", 5, {320, 200, 0, 0, 0, 1050}, true},
        {"2D EXPT beyond E-TOL though inside TOL", 5, {320, 200, 0, 0, 0, 1060}, false},
        {"3D EXPT inside TOL though beyond E-TOL", 13, {0, 200, 0, 300, 0, 1090}, true},
        {"3D EXPT beyond TOL", 13, {0, 200, 0, 300, 0, 1110}, false},
        {"one feature out of three", 11, {320, 211, 500, 0, 0, 0}, false},
        {"all three in", 11, {325, 205, 495, 0, 0, 0}, true},
        {"DMMV mode", 4, {0, 0, 0, 0, 51, 0}, false},
        {"VLEN/DMMV mode uses E-TOL for EXPT", 10, {0, 0, 0, 305, 45, 995}, true},
    };
    const TeachVector v = vector();
    for (const auto& c : cases) EXPECT_EQ(insideBox(c.sample, v, c.calcMode), c.inside) << c.what;
}

// Each compared feature adds the square of its offset in tolerances, and no root is taken: AMPL 5
// off with TOL 10 adds 0.25. AREA, VLEN and DMMV at 0 add nothing in mode 5.
TEST(TeachBox, DistanceCountsInTolerancesAndIsZeroOnTheTaughtVector) {
    const TeachVector v = vector();
    EXPECT_DOUBLE_EQ(boxDistance({320, 200, 500, 300, 40, 1000}, v, 5), 0.0);
    // FREQ one tolerance off, AMPL half of one, EXPT one E-TOL off: 1 + 0.25 + 1.
    EXPECT_NEAR(boxDistance({330, 205, 0, 0, 0, 1050}, v, 5), 2.25, 1e-9);
    // A zero tolerance still gives a finite distance.
    TeachVector narrow = v;
    // Zero cannot be divided by; the offset of one step then counts as a distance of 1, as it
    // would with a tolerance of 1.
    narrow.tolerance = 0;
    EXPECT_NEAR(boxDistance({321, 0, 0, 0, 0, 0}, narrow, 0), 1.0, 1e-9);
}

// The number is held between 1 and the 21 rows of a table: 0 still gives one row, and 40 gives 21.
TEST(TeachBox, ActiveRowsFollowTheVectorNumber) {
    EXPECT_EQ(activeRows(0), 1);
    EXPECT_EQ(activeRows(4), 4);
    EXPECT_EQ(activeRows(40), 21);
}

}  // namespace
}  // namespace kavrel
