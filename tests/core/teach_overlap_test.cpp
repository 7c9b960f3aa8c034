#include "core/teach/teach_overlap.h"

#include <gtest/gtest.h>

#include "core/acquisition/feature_spread.h"
#include "core/teach/teach_box.h"

namespace kavrel {
namespace {

TeachVector base() {
    TeachVector v;
    v.frequency = 300;
    v.amplitude = 300;
    v.areaRatio = 300;
    v.vlen = 300;
    v.dmmv = 300;
    v.exposureTime = 300;
    v.tolerance = 10;
    v.exposureTolerance = 10;
    return v;
}

// Moves the vector by `steps` of the feature's own field.
TeachVector shifted(TeachVector v, Feature f, int steps) {
    auto move = [steps](std::uint16_t& field) {
        field = static_cast<std::uint16_t>(field + steps);
    };
    switch (f) {
        case Feature::Freq:
            move(v.frequency);
            break;
        case Feature::Ampl:
            move(v.amplitude);
            break;
        case Feature::Area:
            move(v.areaRatio);
            break;
        case Feature::Vlen:
            move(v.vlen);
            break;
        case Feature::Dmmv:
            move(v.dmmv);
            break;
        case Feature::Expt:
            move(v.exposureTime);
            break;
    }
    return v;
}

TEST(TeachOverlap, BoxesOverlapOnlyWhenTheyMeetInEveryComparedFeature) {
    for (std::uint16_t mode = 0; mode <= 16; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const TeachVector a = base();
        const std::vector<Feature> compared = comparedFeatures(mode);
        // Tolerance 10 on both: the boxes touch at a distance of 20 and part beyond it.
        TeachVector near = a;
        for (const Feature f : compared) near = shifted(near, f, 20);
        EXPECT_TRUE(boxesOverlap(a, near, mode));
        for (const Feature f : compared) {
            EXPECT_FALSE(boxesOverlap(a, shifted(near, f, 1), mode)) << featureTitle(f);
        }
        // A feature the mode does not compare cannot keep two rows apart.
        for (const Feature f : kTeachFeatures) {
            if (std::find(compared.begin(), compared.end(), f) != compared.end()) continue;
            EXPECT_TRUE(boxesOverlap(a, shifted(a, f, 500), mode)) << featureTitle(f);
        }
    }
}

TEST(TeachOverlap, TheExposureToleranceKeepsRowsApartOnlyWhereTheModeUsesIt) {
    TeachVector a = base();
    a.exposureTolerance = 1;
    TeachVector b = shifted(a, Feature::Expt, 5);
    // Mode 5 compares EXPT with E-TOL (1 each): apart. Mode 13 with TOL (10 each): together.
    EXPECT_FALSE(boxesOverlap(a, b, 5));
    EXPECT_TRUE(boxesOverlap(a, b, 13));
}

TEST(TeachOverlap, EveryOverlappingPairOfTheActiveRowsIsNamed) {
    TeachTable table;
    for (int row = 0; row < kTeachRows; ++row)
        table.rows[row] = shifted(base(), Feature::Freq, 100 * row);
    table.rows[3] = table.rows[1];                        // rows 2 and 4
    table.rows[5] = shifted(base(), Feature::Freq, 115);  // row 6 touches row 2 and 4 in FREQ
    const auto overlaps = findOverlaps(table, 6, 0);
    ASSERT_EQ(overlaps.size(), 3u);
    EXPECT_EQ(overlaps[0], (RowOverlap{1, 3, {Feature::Freq}}));
    EXPECT_EQ(overlaps[1], (RowOverlap{1, 5, {Feature::Freq}}));
    EXPECT_EQ(overlaps[2], (RowOverlap{3, 5, {Feature::Freq}}));
    // Rows beyond the vector number do not take part.
    EXPECT_TRUE(findOverlaps(table, 3, 0).empty());
    EXPECT_EQ(rowsOverlapping(table, 6, 0, 3), (std::vector<int>{1, 5}));
}

TEST(TeachOverlap, TheWarningNamesRowsFromOneAndTheModesFeatures) {
    EXPECT_EQ(overlapText({1, 3, comparedFeatures(5)}),
              "rows 2 and 4 overlap in FREQ/AMPL/EXPT: a part may match either");
    EXPECT_EQ(overlapText({0, 20, comparedFeatures(16)}),
              "rows 1 and 21 overlap in VLEN/DMMV/EXPT: a part may match either");
}

}  // namespace
}  // namespace kavrel
