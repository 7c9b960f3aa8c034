/*
 * Follows teach rows from findOverlaps through the 2D or 3D drawing plan to withOverlapMarks,
 * which appends marker shapes for rows that overlap. The plan supplies shapes and shapeRows in
 * parallel, and the row indices tie a shape to the overlap pairs. With no drawn row in a pair the
 * shape list must come back unchanged. overlapTextsOf uses the same pairs and row indices to word
 * the warnings for a graph.
 */
#include "core/teach/overlap_marks.h"

#include <gtest/gtest.h>

#include "core/acquisition/teach_drawing.h"
#include "core/config/row_colour.h"

namespace kavrel {
namespace {

// Only frequency, amplitude and tolerance vary; the remaining features are equal in all rows, so
// they can never keep two rows apart.
TeachVector row(std::uint16_t freq, std::uint16_t ampl, std::uint16_t tolerance) {
    TeachVector v;
    v.frequency = freq;
    v.amplitude = ampl;
    v.areaRatio = 300;
    v.vlen = 300;
    v.dmmv = 150;
    v.exposureTime = 300;
    v.tolerance = tolerance;
    v.exposureTolerance = 50;
    return v;
}

// Rows 1 and 2 share their FREQ/AMPL boxes, row 3 lies far from both.
TeachTable twoOverlappingAndOneApart() {
    TeachTable table;
    table.rows[0] = row(300, 400, 20);
    table.rows[1] = row(320, 420, 20);
    table.rows[2] = row(700, 900, 20);
    return table;
}

TEST(OverlapMarks, EachShapeOfAnOverlappingRowGetsAMarkOverItAndTheOtherRowsNone) {
    const TeachTable table = twoOverlappingAndOneApart();
    // Mode 5 takes the 2D branch below and mode 11 the 3D branch, where each projection is checked
    // as a graph of its own.
    for (const std::uint16_t mode : {std::uint16_t{5}, std::uint16_t{11}}) {
        SCOPED_TRACE(mode);
        const auto overlaps = findOverlaps(table, 3, mode);
        // One pair means two marked rows, which gives the 3 + 2 = 5 shapes expected below.
        ASSERT_EQ(overlaps.size(), 1u);
        const TeachDrawingInput input{mode, 3, 0};
        std::vector<std::pair<std::vector<PlotShape>, std::vector<std::size_t>>> graphs;
        if (mode == 5) {
            const TeachDrawing2D d = planTeachVectors2D(input, table, {});
            graphs.emplace_back(d.shapes[d.visibleProjection], d.shapeRows[d.visibleProjection]);
        } else {
            const TeachDrawing3D d = planTeachVectors3D(input, table, {});
            for (std::size_t g = 0; g < kProjectionCount3D; ++g)
                graphs.emplace_back(d.shapes[g], d.shapeRows[g]);
        }
        for (const auto& [shapes, rows] : graphs) {
            ASSERT_EQ(shapes.size(), 3u);
            ASSERT_EQ(rows, (std::vector<std::size_t>{0, 1, 2}));
            const std::vector<PlotShape> marked = withOverlapMarks(shapes, rows, overlaps);
            ASSERT_EQ(marked.size(), 5u);
            // The rows' own shapes come first and unchanged, in their own colours.
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(marked[i], shapes[i]);
                EXPECT_EQ(marked[i].frame, rowColour(static_cast<int>(i) + 1));
            }
            // Marks follow the row shapes in row order: index 3 covers row 0 and index 4 covers
            // row 1. They copy kind and position and have no fill, so the coloured shape
            // underneath stays visible.
            for (std::size_t i = 0; i < 2; ++i) {
                const PlotShape& mark = marked[3 + i];
                EXPECT_EQ(mark.kind, shapes[i].kind);
                EXPECT_EQ(mark.x, shapes[i].x);
                EXPECT_EQ(mark.y, shapes[i].y);
                EXPECT_EQ(mark.frame, kOverlapMarkColour);
                EXPECT_EQ(mark.frameStyle, FrameStyle::DashedWide);
                EXPECT_FALSE(mark.fill);
            }
        }
    }
}

TEST(OverlapMarks, WithoutOverlapsTheShapesStayAsTheyAre) {
    TeachTable table = twoOverlappingAndOneApart();
    // The frequencies are still only 20 apart, but the amplitudes now differ by 200. Being apart
    // in one of the mode's two features is enough to end the overlap.
    table.rows[1].amplitude = 600;
    const auto overlaps = findOverlaps(table, 3, 5);
    ASSERT_TRUE(overlaps.empty());
    const TeachDrawing2D d = planTeachVectors2D({5, 3, 0}, table, {});
    const auto& shapes = d.shapes[d.visibleProjection];
    EXPECT_EQ(withOverlapMarks(shapes, d.shapeRows[d.visibleProjection], overlaps), shapes);
}

TEST(OverlapMarks, TheMarkColourIsNoRowsColour) {
    // A mark in a row's own colour could be mistaken for that row's frame, so all 21 row colours
    // are compared.
    for (int r = 1; r <= 21; ++r) EXPECT_NE(rowColour(r), kOverlapMarkColour) << r;
}

TEST(OverlapMarks, AGraphNamesThePairsWithARowItDraws) {
    // Row indices count from zero here but from one in the text, so the pair 0 and 1 reads "rows 1
    // and 2".
    const std::vector<RowOverlap> overlaps = {{0, 1, {Feature::Freq}}, {2, 4, {Feature::Freq}}};
    // Drawing one row of a pair is enough: row 1 brings in the first pair, while row 3 belongs to
    // neither.
    EXPECT_EQ(overlapTextsOf(std::vector<std::size_t>{1, 3}, overlaps),
              std::vector<std::string>{"rows 1 and 2 overlap in FREQ: a part may match either"});
    // Rows 0 and 4 come from different pairs, so both texts are due.
    EXPECT_EQ(overlapTextsOf(std::vector<std::size_t>{0, 4}, overlaps).size(), 2u);
    EXPECT_TRUE(overlapTextsOf(std::vector<std::size_t>{3}, overlaps).empty());
}

// A row the mode does not draw in a graph carries no mark there, even when it overlaps.
TEST(OverlapMarks, OnlyDrawnShapesAreMarked) {
    const std::vector<PlotShape> shapes = {
        {ShapeKind::Ellipse, {1.0, 2.0}, {1.0, 2.0}, rowColour(3), std::nullopt}};
    const std::vector<std::size_t> rows = {2};
    const std::vector<RowOverlap> overlaps = {{0, 1, {Feature::Freq}}};
    EXPECT_EQ(withOverlapMarks(shapes, rows, overlaps), shapes);
}

}  // namespace
}  // namespace kavrel
