#include "core/acquisition/teach_drawing.h"

#include <gtest/gtest.h>

#include "core/acquisition/teach_bounds.h"
#include "core/config/row_colour.h"

namespace kavrel {
namespace {

TeachVector vector(std::uint16_t freq, std::uint16_t ampl, std::uint16_t area, std::uint16_t vlen,
                   std::uint16_t dmmv, std::uint16_t tolerance) {
    TeachVector v;
    v.frequency = freq;
    v.amplitude = ampl;
    v.areaRatio = area;
    v.vlen = vlen;
    v.dmmv = dmmv;
    v.tolerance = tolerance;
    return v;
}

TeachDrawing2D draw2D(std::uint16_t mode, const TeachTable& table, std::uint16_t rows = 1,
                      std::uint16_t currentRow = 0) {
    return planTeachVectors2D({mode, rows, currentRow}, table, TeachExtents{});
}

TEST(TeachBounds, ToleranceLargerThanValueRaisesTheLowerBoundInsteadOfWrapping) {
    TeachVector v = vector(32, 3, 100, 100, 100, 10);
    v.exposureTime = 10;
    v.exposureTolerance = 30;
    const TeachVectorBounds b = teachVectorBounds(v);
    EXPECT_EQ(b.ampl, (FeatureBounds{1.0, 13.0, true}));
    EXPECT_DOUBLE_EQ(b.freq.lo, 2.2);
    EXPECT_DOUBLE_EQ(b.freq.hi, 4.2);
    EXPECT_EQ(b.exposure2d.lo, 1.0);
    EXPECT_DOUBLE_EQ(b.exposure2d.hi, 0.4);
    EXPECT_EQ(b.expt3d, (FeatureBounds{1.0, 20.0, true}));  // general tolerance on the 3D page
    EXPECT_EQ(b.area, (FeatureBounds{90.0, 110.0, false}));
    // An untaught value of 0 lies on no axis, whatever its tolerance.
    EXPECT_FALSE(teachVectorBounds(vector(0, 0, 0, 0, 0, 30)).ampl.reachesBelowAxis);
}

TEST(TeachDrawing2D, ModeChoosesTheOnlyVisibleProjection) {
    const std::array<std::size_t, 18> expected = {0, 0, 1, 2, 3, 0, 1, 2, 4,
                                                  5, 6, 5, 5, 5, 5, 5, 5, 5};
    for (std::uint16_t mode = 0; mode < expected.size(); ++mode) {
        EXPECT_EQ(visibleProjection2D(mode), expected[mode]) << "mode " << mode;
    }
}

// A lower bound at or below 1 hides a vector in modes 0..5, unless the tolerance reaches below
// the axis while the taught value lies on it: that row can match, and is drawn from the raised
// bound as modes 6..10 draw every raised bound.
TEST(TeachDrawing2D, DrawThresholdDependsOnMode) {
    struct Case {
        std::uint16_t mode;
        TeachVector v;
        bool drawn;
    };
    const Case cases[] = {
        {0, vector(15, 64, 100, 100, 100, 4), true},     // FREQ lo 1.1
        {0, vector(14, 64, 100, 100, 100, 4), false},    // FREQ lo 1.0
        {0, vector(6, 64, 100, 100, 100, 8), true},      // FREQ 0.6 -+ 0.8 reaches below
        {0, vector(2, 64, 100, 100, 100, 4), false},     // FREQ hi 0.6 stays at or below 1
        {0, vector(0, 64, 100, 100, 100, 4), false},     // FREQ 0 lies on no axis
        {1, vector(32, 6, 100, 100, 100, 4), true},      // AMPL lo 2
        {1, vector(32, 5, 100, 100, 100, 4), false},     // AMPL lo 1
        {4, vector(32, 64, 100, 100, 3, 4), true},       // DMMV 3 -+ 4 reaches below
        {4, vector(32, 64, 100, 100, 3, 2), false},      // DMMV lo 1, above the axis origin
        {1, vector(32, 135, 100, 100, 100, 300), true},  // AMPL 135 -+ 300
        {5, vector(32, 135, 100, 100, 100, 300), true},
        {5, vector(2, 5, 100, 100, 100, 4), false},  // tests AMPL only
        {5, vector(2, 6, 100, 100, 100, 4), true},
        {6, vector(32, 64, 2, 100, 100, 4), true},   // AREA lo raised, drawn from 1.0
        {7, vector(32, 64, 100, 5, 100, 4), true},   // VLEN lo exactly 1
        {9, vector(32, 64, 100, 0, 100, 0), false},  // VLEN hi 0
        {10, vector(32, 64, 100, 3, 100, 4), true},
    };
    for (const Case& c : cases) {
        TeachTable table;
        table.rows[0] = c.v;
        const TeachDrawing2D d = draw2D(c.mode, table);
        std::size_t total = 0;
        for (const auto& shapes : d.shapes) total += shapes.size();
        EXPECT_EQ(total, c.drawn ? 1u : 0u) << "mode " << c.mode;
        EXPECT_EQ(d.shapes[d.visibleProjection].size(), total) << "mode " << c.mode;
    }
}

TEST(TeachDrawing2D, ShapesPerMode) {
    TeachTable table;
    table.rows[1] = vector(200, 300, 400, 500, 600, 10);  // drawn in row 2's colour
    const Rgb colour = rowColour(2);
    struct Case {
        std::uint16_t mode;
        PlotShape shape;
    };
    const Case cases[] = {
        {0, {ShapeKind::Rectangle, {19.0, 21.0}, {-1.0, 127.0}, colour, std::nullopt}},
        {1, {ShapeKind::Rectangle, {-1.0, 1024.0}, {290.0, 310.0}, colour, std::nullopt}},
        {3, {ShapeKind::Rectangle, {-1.0, 1024.0}, {490.0, 510.0}, colour, std::nullopt}},
        {6, {ShapeKind::Ellipse, {19.0, 21.0}, {390.0, 410.0}, colour, std::nullopt}},
        {10, {ShapeKind::Ellipse, {490.0, 510.0}, {590.0, 610.0}, colour, std::nullopt}},
        {12, {ShapeKind::Ellipse, {490.0, 510.0}, {390.0, 410.0}, colour, std::nullopt}},
    };
    for (const Case& c : cases) {
        const TeachDrawing2D d = draw2D(c.mode, table, 2);
        ASSERT_EQ(d.shapes[d.visibleProjection].size(), 2u) << "mode " << c.mode;
        EXPECT_EQ(d.shapes[d.visibleProjection][1], c.shape) << "mode " << c.mode;
    }
}

// TOL 300 on AMPL 135: the band and the ellipse reach from the raised bound at the axis up.
TEST(TeachDrawing2D, WideToleranceIsDrawnFromTheAxis) {
    TeachTable table;
    table.rows[0] = vector(200, 135, 400, 500, 600, 300);
    const Rgb colour = rowColour(1);
    EXPECT_EQ(draw2D(1, table).shapes[0],
              (std::vector<PlotShape>{
                  {ShapeKind::Rectangle, {-1.0, 1024.0}, {1.0, 435.0}, colour, std::nullopt}}));
    EXPECT_EQ(draw2D(5, table).shapes[0],
              (std::vector<PlotShape>{
                  {ShapeKind::Ellipse, {1.0, 50.0}, {1.0, 435.0}, colour, std::nullopt}}));
}

TEST(TeachDrawing2D, RowCountFollowsMaxVectorNoAndNeverReadsPastTheTable) {
    const TeachTable table;  // defaults: AREA 100 +- 4, drawn in mode 6
    EXPECT_TRUE(draw2D(6, table, 0).shapes[1].empty());
    EXPECT_EQ(draw2D(6, table, 5).shapes[1].size(), 5u);
    EXPECT_EQ(draw2D(6, table, 300).shapes[1].size(), 21u);
}

TEST(TeachDrawing2D, ExtentsAreResetThenWidenedThenLimited) {
    TeachExtents before;
    before.exptMin = 7;
    before.exptMax = 9;

    const TeachTable table;
    const TeachExtents none = planTeachVectors2D({6, 0, 0}, table, before).extents;
    EXPECT_EQ(none.freqMin, 127);
    EXPECT_EQ(none.freqMax, 0);
    EXPECT_EQ(none.dmmvMin, 1024);
    EXPECT_EQ(none.dmmvMax, 0);
    EXPECT_EQ(none.exposure2dMin, 50.0);
    EXPECT_EQ(none.exposure2dMax, 0.0);
    EXPECT_EQ(none.exptMin, 7);  // the 3D page's extent is not this drawing's
    EXPECT_EQ(none.exptMax, 9);

    TeachTable wide;
    wide.rows[0] = vector(32, 1100, 100, 100, 100, 4);  // FREQ 2.8..3.6
    wide.rows[0].exposureTime = 6000;
    wide.rows[0].exposureTolerance = 50;
    wide.rows[1] = vector(2000, 3, 100, 100, 100, 4);  // FREQ 199.6..200.4, AMPL lo raised
    wide.rows[1].exposureTime = 125;
    wide.rows[1].exposureTolerance = 25;
    // In mode 0 only row 1 is drawn, yet every row widens every extent.
    const TeachExtents e = planTeachVectors2D({0, 2, 0}, wide, before).extents;
    EXPECT_EQ(e.freqMin, 2);
    EXPECT_EQ(e.freqMax, 127);
    EXPECT_EQ(e.amplMin, 1);
    EXPECT_EQ(e.amplMax, 1024);
    EXPECT_EQ(e.areaMin, 96);
    EXPECT_EQ(e.areaMax, 104);
    EXPECT_DOUBLE_EQ(e.exposure2dMin, 1.0);
    EXPECT_DOUBLE_EQ(e.exposure2dMax, 50.0);

    TeachTable fraction;
    fraction.rows[0] = vector(5, 64, 100, 100, 100, 4);  // FREQ 0.1..0.9
    const TeachExtents f = planTeachVectors2D({0, 1, 0}, fraction, before).extents;
    EXPECT_EQ(f.freqMin, 0);
    EXPECT_EQ(f.freqMax, 0);
}

TEST(TeachDrawing2D, ExposureBandOfTheCurrentRow) {
    TeachTable table;
    table.rows[4].exposureTime = 10;
    table.rows[4].exposureTolerance = 20;
    const TeachDrawing2D d = draw2D(5, table, 1, 4);
    ASSERT_TRUE(d.exposureBand.has_value());
    EXPECT_EQ(
        *d.exposureBand,
        (PlotShape{ShapeKind::Rectangle, {1.0, 100.0}, {-0.1, 0.3}, 0x00FF00, Rgb{0x80FF80}}));
    EXPECT_FALSE(draw2D(5, table, 1, 21).exposureBand.has_value());
}

TEST(TeachDrawing3D, EveryProjectionWhoseXFeatureIsAboveZero) {
    TeachTable table;
    table.rows[0] = vector(200, 0, 400, 500, 600, 0);  // AMPL 0..0: AMPL/EXPT is skipped
    table.rows[0].exposureTime = 300;
    table.rows[1] = vector(200, 300, 400, 500, 600, 10);
    table.rows[1].exposureTime = 300;
    table.rows[1].exposureTolerance = 1;
    const TeachDrawing3D d = planTeachVectors3D({11, 2, 0}, table, TeachExtents{});
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        const bool amplOnX = kProjections3D[g].x == Feature::Ampl;
        EXPECT_EQ(d.shapes[g].size(), amplOnX ? 1u : 2u) << "graph " << g;
    }
    // DMMV/EXPT, second vector: EXPT with the general tolerance.
    EXPECT_EQ(d.shapes[10].back(),
              (PlotShape{
                  ShapeKind::Ellipse, {590.0, 610.0}, {290.0, 310.0}, rowColour(2), std::nullopt}));
    EXPECT_EQ(d.extents.exptMin, 290);
    EXPECT_EQ(d.extents.exptMax, 310);
    EXPECT_EQ(d.extents.amplMin, 290);  // AMPL 0..0 has no upper bound above 0: no extent
    EXPECT_EQ(d.extents.amplMax, 310);
    EXPECT_EQ(d.extents.exposure2dMax, 100.0);  // the 2D page's extent is kept
}

TEST(TeachDrawing3D, ExptExtentStaysInsideTheAxis) {
    TeachTable table;
    table.rows[0].exposureTime = 5000;  // 4996..5004, beyond the axis
    const TeachExtents e = planTeachVectors3D({16, 1, 0}, table, TeachExtents{}).extents;
    EXPECT_EQ(e.exptMin, 1024);
    EXPECT_EQ(e.exptMax, 1024);
}

}  // namespace
}  // namespace kavrel
