#include "core/acquisition/current_result.h"

#include <gtest/gtest.h>

#include "core/acquisition/teach_drawing.h"

namespace kavrel {
namespace {

constexpr std::size_t kFreqAmpl = 0;
constexpr std::size_t kVlenDmmv = 6;

RunResult result(std::uint16_t freq, std::uint16_t ampl, std::uint16_t vlen, std::uint16_t dmmv,
                 std::uint16_t exposure) {
    RunResult r;
    r.matchedVector = kNoMatchedVector;
    r.freq = freq;
    r.ampl = ampl;
    r.area = 500;
    r.vlen = vlen;
    r.dmmv = dmmv;
    r.exposure = exposure;
    return r;
}

TeachExtents extents() {
    TeachExtents e;
    e.freqMin = 10, e.freqMax = 20;
    e.amplMin = 100, e.amplMax = 200;
    e.areaMin = 300, e.areaMax = 400;
    e.vlenMin = 0, e.vlenMax = 1024;
    e.dmmvMin = 1024, e.dmmvMax = 0;  // no vector contributed
    e.exptMin = 50, e.exptMax = 50;   // a single value
    e.exposure2dMin = 0.5, e.exposure2dMax = 49.5;
    return e;
}

TEST(CurrentResult2D, ZoomOffShowsWholeAxesAndLimitsValues) {
    const TeachTable table;
    const CurrentResult2D v =
        planCurrentResult2D(result(1500, 2000, 30, 40, 60000), extents(), false, table);
    const ProjectionView& fa = v.projections[kFreqAmpl];
    EXPECT_EQ(fa.x, (AxisRange{0.0, 127.0}));
    EXPECT_EQ(fa.y, (AxisRange{0.0, 1024.0}));
    EXPECT_EQ(fa.xLabelScale, 10.0);
    EXPECT_EQ(fa.cursor, (PlotPoint{127.0, 1024.0}));  // FREQ 150.0 lines drawn at 127
    const ProjectionView& vd = v.projections[kVlenDmmv];
    EXPECT_EQ(vd.x, (AxisRange{0.0, 1024.0}));
    EXPECT_EQ(vd.xLabelScale, 1.0);
    EXPECT_EQ(vd.cursor, (PlotPoint{30.0, 40.0}));
    EXPECT_EQ(v.exposureY, (AxisRange{0.0, 50.0}));
    EXPECT_EQ(v.exposureCursor1, (PlotPoint{50.0, 50.0}));
    EXPECT_FALSE(v.matchedBand.has_value());
}

TEST(CurrentResult2D, ZoomOnFitsTheExtentsAndLimitsValuesIntoThem) {
    const TeachTable table;
    const CurrentResult2D v =
        planCurrentResult2D(result(123, 50, 30, 40, 12345), extents(), true, table);
    const ProjectionView& fa = v.projections[kFreqAmpl];
    // A margin past each extent: at least one unit, else 6 % of the span.
    EXPECT_EQ(fa.x, (AxisRange{9.0, 21.0}));
    EXPECT_EQ(fa.y, (AxisRange{94.0, 206.0}));
    EXPECT_EQ(fa.xLabelScale, 10.0);
    EXPECT_DOUBLE_EQ(fa.cursor.x, 12.3);
    EXPECT_EQ(fa.cursor.y, 100.0);  // limited into the extent, inside the margin
    // DMMV had no vector: the whole axis rather than an inverted one, with its margin.
    const ProjectionView& vd = v.projections[kVlenDmmv];
    EXPECT_DOUBLE_EQ(vd.y.min, -61.44);
    EXPECT_DOUBLE_EQ(vd.y.max, 1085.44);
    EXPECT_EQ(vd.cursor, (PlotPoint{30.0, 40.0}));
    // Exposure extent widened by 1.0 each side, kept in 0..50.
    EXPECT_EQ(v.exposureY, (AxisRange{0.0, 50.0}));
    EXPECT_DOUBLE_EQ(v.exposureCursor1.y, 12.345);

    TeachExtents narrow = extents();
    narrow.exposure2dMin = 10.0, narrow.exposure2dMax = 12.0;
    const CurrentResult2D n =
        planCurrentResult2D(result(123, 50, 30, 40, 20000), narrow, true, table);
    EXPECT_EQ(n.exposureY, (AxisRange{9.0, 13.0}));
    EXPECT_EQ(n.exposureCursor1.y, 12.0);

    TeachExtents empty = extents();
    empty.exposure2dMin = 50.0, empty.exposure2dMax = 0.0;
    EXPECT_EQ(planCurrentResult2D(result(0, 0, 0, 0, 0), empty, true, table).exposureY,
              (AxisRange{0.0, 50.0}));
}

TEST(CurrentResult2D, MatchedRowBringsItsExposureBandInsideTheGraph) {
    TeachTable table;
    table.rows[2].exposureTime = 4950;
    table.rows[2].exposureTolerance = 100;
    table.rows[5].exposureTime = 6000;
    table.rows[3].exposureTime = 50;
    table.rows[3].exposureTolerance = 80;

    RunResult r = result(0, 0, 0, 0, 0);
    r.matchedVector = 2;
    auto band = planCurrentResult2D(r, extents(), false, table).matchedBand;
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->band.y, (AxisRange{48.5, 50.0}));
    EXPECT_EQ(band->band.x, (AxisRange{1.0, 100.0}));
    EXPECT_EQ(band->band.fill, Rgb{0x80FF80});
    EXPECT_EQ(band->cursor2, (PlotPoint{50.0, 49.5}));

    r.matchedVector = 5;
    band = planCurrentResult2D(r, extents(), false, table).matchedBand;
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->cursor2, (PlotPoint{50.0, 50.0}));

    r.matchedVector = 3;
    band = planCurrentResult2D(r, extents(), false, table).matchedBand;
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->band.y, (AxisRange{0.0, 1.3}));
    EXPECT_EQ(band->cursor2, (PlotPoint{50.0, 0.5}));

    r.matchedVector = 40;  // no such row
    EXPECT_FALSE(planCurrentResult2D(r, extents(), false, table).matchedBand.has_value());
}

TEST(CurrentResult3D, AxesFollowExtentsAndExposureCountsHundredths) {
    const CurrentResult3D v = planCurrentResult3D(result(150, 150, 30, 40, 12345), extents());
    // AMPL/EXPT: EXPT extent is the single value 50, shown with width.
    const ProjectionView& ae = v.projections[8];
    EXPECT_EQ(ae.x, (AxisRange{94.0, 206.0}));
    EXPECT_EQ(ae.y, (AxisRange{49.0, 51.0}));
    EXPECT_EQ(ae.cursor, (PlotPoint{150.0, 50.0}));
    EXPECT_EQ(ae.xLabelScale, 1.0);
    // FREQ/AREA: FREQ 15.0 lines inside 10..20, AREA 500 limited to 400.
    const ProjectionView& fa = v.projections[0];
    EXPECT_EQ(fa.xLabelScale, 10.0);
    EXPECT_EQ(fa.cursor, (PlotPoint{15.0, 400.0}));

    TeachExtents wide = extents();
    wide.exptMin = 0, wide.exptMax = 1024;
    EXPECT_DOUBLE_EQ(planCurrentResult3D(result(0, 150, 0, 0, 12345), wide).projections[8].cursor.y,
                     1024.0);
    EXPECT_DOUBLE_EQ(planCurrentResult3D(result(0, 150, 0, 0, 1234), wide).projections[8].cursor.y,
                     123.4);
}

TEST(ZoomMargin, AtLeastOneUnitElseAShareOfTheSpan) {
    struct Case {
        AxisRange extent;
        AxisRange axis;
    };
    const Case cases[] = {
        {{50.0, 50.0}, {49.0, 51.0}},      // a single value still gets width
        {{10.0, 20.0}, {9.0, 21.0}},       // 6 % would be less than a unit
        {{0.0, 1000.0}, {-60.0, 1060.0}},  // the axis origin is not an axis line either
        {{2.0, 127.0}, {-5.5, 134.5}},
    };
    for (const Case& c : cases) {
        const AxisRange axis = withZoomMargin(c.extent);
        EXPECT_DOUBLE_EQ(axis.min, c.axis.min) << c.extent.min << ".." << c.extent.max;
        EXPECT_DOUBLE_EQ(axis.max, c.axis.max) << c.extent.min << ".." << c.extent.max;
    }
}

// What a technician sees with ZOOM on: every drawn box of the visible projection, and the cursor
// of any result, lie inside the axes and off their lines.
TEST(CurrentResult2D, ZoomedAxesHoldEveryBoxAndTheCursorWithAMargin) {
    TeachTable table;
    const std::uint16_t rows[][6] = {
        // FREQ, AMPL, AREA, VLEN, DMMV, TOL
        {250, 135, 400, 300, 200, 300},  // wide: reaches below every axis
        {305, 620, 450, 340, 260, 25},      {402, 880, 500, 700, 310, 40},
        {1196, 1010, 1015, 1010, 1000, 12},  // at the top of the axes
        {181, 300, 520, 420, 350, 18},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        TeachVector& v = table.rows[r];
        v.frequency = rows[r][0], v.amplitude = rows[r][1], v.areaRatio = rows[r][2];
        v.vlen = rows[r][3], v.dmmv = rows[r][4], v.tolerance = rows[r][5];
    }
    const RunResult results[] = {result(0, 0, 0, 0, 0), result(60000, 60000, 60000, 60000, 0),
                                 result(300, 600, 340, 260, 9000)};
    for (const std::uint16_t mode : std::array<std::uint16_t, 6>{5, 6, 7, 8, 9, 10}) {
        const TeachDrawing2D d = planTeachVectors2D({mode, 5, 0}, table, TeachExtents{});
        const std::size_t g = d.visibleProjection;
        ASSERT_EQ(d.shapes[g].size(), std::size(rows)) << "mode " << mode;
        for (const RunResult& r : results) {
            const ProjectionView view =
                planCurrentResult2D(r, d.extents, true, table).projections[g];
            for (const PlotShape& s : d.shapes[g]) {
                // Boxes below the axis origin are drawn from the raised bound 1.0.
                EXPECT_LT(view.x.min, s.x.min) << "mode " << mode;
                EXPECT_LT(view.y.min, s.y.min) << "mode " << mode;
                EXPECT_GT(view.x.max, s.x.max) << "mode " << mode;
                EXPECT_GT(view.y.max, s.y.max) << "mode " << mode;
            }
            EXPECT_LT(view.x.min, view.cursor.x);
            EXPECT_GT(view.x.max, view.cursor.x);
            EXPECT_LT(view.y.min, view.cursor.y);
            EXPECT_GT(view.y.max, view.cursor.y);
        }
    }
}

}  // namespace
}  // namespace kavrel
