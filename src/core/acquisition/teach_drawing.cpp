/*
 * Plans the shapes that show the teach table on the 2D and 3D evaluation pages. For each row in
 * use it computes the tolerance bounds, tests them, and stores a coloured shape together with its
 * row number. The 2D plan fills the one projection its calculation mode selects, the 3D plan goes
 * through all of its projections. Both work on a copy of the previous extents, resetting their own
 * page's part first and limiting it last.
 */
#include "core/acquisition/teach_drawing.h"

#include <algorithm>

#include "core/acquisition/teach_bounds.h"

namespace kavrel {
namespace {

// Indices into kProjections2D, from which shape2D() reads the axes of an ellipse, so they have to
// follow the order of that table.
constexpr std::size_t kFreqAmpl = 0;
constexpr std::size_t kFreqArea = 1;
constexpr std::size_t kFreqVlen = 2;
constexpr std::size_t kFreqDmmv = 3;
constexpr std::size_t kVlenAmpl = 4;
constexpr std::size_t kVlenArea = 5;
constexpr std::size_t kVlenDmmv = 6;

// How a 2D calculation mode draws a vector: which feature must lie above 1 for it to be drawn
// (strictly in the single-feature modes and mode 5, at 1 or above in modes 6..10) and whether it
// is a band across the graph or an ellipse in the feature box. A vector whose tolerance reaches
// below the axis while its taught value lies on it passes the lower test in every mode: it is the
// row that matches the most parts, and modes 6..10 already draw it from the raised bound.
enum class Band2D { None, FreqAcross, ValueAcross };

// For a ValueAcross band, the tested feature also supplies the vertical extent of the rectangle.
struct Mode2D {
    std::size_t projection;
    Feature tested;
    bool strictlyAboveOne;
    Band2D band;
};

Mode2D mode2D(std::uint16_t calcMode) {
    switch (calcMode) {
        case 0:
            return {kFreqAmpl, Feature::Freq, true, Band2D::FreqAcross};
        case 1:
            return {kFreqAmpl, Feature::Ampl, true, Band2D::ValueAcross};
        case 2:
            return {kFreqArea, Feature::Area, true, Band2D::ValueAcross};
        case 3:
            return {kFreqVlen, Feature::Vlen, true, Band2D::ValueAcross};
        case 4:
            return {kFreqDmmv, Feature::Dmmv, true, Band2D::ValueAcross};
        case 5:
            return {kFreqAmpl, Feature::Ampl, true, Band2D::None};
        case 6:
            return {kFreqArea, Feature::Area, false, Band2D::None};
        case 7:
            return {kFreqVlen, Feature::Vlen, false, Band2D::None};
        case 8:
            return {kVlenAmpl, Feature::Vlen, false, Band2D::None};
        case 10:
            return {kVlenDmmv, Feature::Vlen, false, Band2D::None};
        // Mode 9 lands here, and so does any mode number without a case of its own.
        default:
            return {kVlenArea, Feature::Vlen, false, Band2D::None};
    }
}

// In strict modes, value 3 with tolerance 2 has a lower bound of exactly 1 and fails, while
// tolerance 5 raises the bound to 1, sets the flag and passes with 1..8. Value 0 with tolerance 5
// has bounds 1..5 but no flag, so it passes only the non-strict test.
bool passes(const FeatureBounds& b, bool strictlyAboveOne) {
    if (!strictlyAboveOne) return b.lo >= 1.0 && b.hi >= 1.0;
    return (b.lo > 1.0 || b.reachesBelowAxis) && b.hi > 1.0;
}

AxisRange span(const FeatureBounds& b) {
    return {b.lo, b.hi};
}

// Bands start at -1, left of or below the axis origin, so that edge does not fall on the axis
// itself.
PlotShape shape2D(const Mode2D& mode, const TeachVectorBounds& b, Rgb colour) {
    const Projection& p = kProjections2D[mode.projection];
    switch (mode.band) {
        case Band2D::FreqAcross:
            // The band spans the AMPL axis only up to 127.
            return {ShapeKind::Rectangle, span(b.freq), {-1.0, 127.0}, colour, std::nullopt};
        case Band2D::ValueAcross:
            return {ShapeKind::Rectangle,
                    {-1.0, 1024.0},
                    span(b.of(mode.tested)),
                    colour,
                    std::nullopt};
        case Band2D::None:
            break;
    }
    return {ShapeKind::Ellipse, span(b.of(p.x)), span(b.of(p.y)), colour, std::nullopt};
}

// The cap keeps the row loops inside the table when a set carries a larger count.
std::size_t drawnRows(std::uint16_t maxVectorNo) {
    return std::min<std::size_t>(maxVectorNo, kTeachRows);
}

Rgb colourOfRow(std::size_t row) {
    return rowColour(static_cast<int>(row) + 1);
}

}  // namespace

// Reads the same mode table as the drawing, so the graph shown and the graph drawn into cannot
// differ.
std::size_t visibleProjection2D(std::uint16_t calcMode) {
    return mode2D(calcMode).projection;
}

TeachDrawing2D planTeachVectors2D(const TeachDrawingInput& input, const TeachTable& table,
                                  const TeachExtents& previous) {
    TeachDrawing2D drawing;
    const Mode2D mode = mode2D(input.calcMode);
    drawing.visibleProjection = mode.projection;
    // The copy carries the EXPT extents through unchanged, since the 2D reset leaves them alone.
    drawing.extents = previous;
    resetExtents2D(drawing.extents);

    for (std::size_t row = 0; row < drawnRows(input.maxVectorNo); ++row) {
        const TeachVectorBounds b = teachVectorBounds(table.rows[row]);
        if (passes(b.of(mode.tested), mode.strictlyAboveOne)) {
            drawing.shapes[mode.projection].push_back(shape2D(mode, b, colourOfRow(row)));
            // Pushed along with the shape, so that the same index finds a shape and its row in the
            // two lists.
            drawing.shapeRows[mode.projection].push_back(row);
        }
        // Outside the test on purpose of the extents: a row that gets no shape in this mode still
        // widens them.
        widenExtents2D(drawing.extents, b);
    }

    // The band depends only on the row being in the table, not on maxVectorNo; beyond the table it
    // stays unset.
    if (input.currentRow < kTeachRows) {
        const TeachVector& v = table.rows[input.currentRow];
        // Taken from the raw values, not the raised bounds, so the band may start below zero:
        // exposure 30 with tolerance 50 gives -0.2..0.8 ms. Signed integers keep the difference
        // from wrapping.
        const int lo = v.exposureTime - v.exposureTolerance;
        const int hi = v.exposureTolerance + v.exposureTime;
        drawing.exposureBand = PlotShape{ShapeKind::Rectangle,
                                         kExposureGraphX,
                                         {lo / 100.0, hi / 100.0},
                                         colours::kGreen,
                                         colours::kLightGreen};
    }

    limitExtents2D(drawing.extents);
    return drawing;
}

TeachDrawing3D planTeachVectors3D(const TeachDrawingInput& input, const TeachTable& table,
                                  const TeachExtents& previous) {
    TeachDrawing3D drawing;
    drawing.extents = previous;
    resetExtents3D(drawing.extents);

    for (std::size_t row = 0; row < drawnRows(input.maxVectorNo); ++row) {
        const TeachVectorBounds b = teachVectorBounds(table.rows[row]);
        const Rgb colour = colourOfRow(row);
        for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
            const Projection& p = kProjections3D[g];
            const FeatureBounds& x = b.of(p.x);
            // Only the x feature decides whether a row appears in a projection, so one row can be
            // present in some graphs and absent from others. As the lower bound has been raised
            // above 0, a row drops out when its upper bound is 0, that is, when value and
            // tolerance are both 0.
            if (x.lo <= 0.0 || x.hi <= 0.0) continue;
            drawing.shapes[g].push_back(
                {ShapeKind::Ellipse, span(x), span(b.of(p.y)), colour, std::nullopt});
            drawing.shapeRows[g].push_back(row);
        }
        widenExtents3D(drawing.extents, b);
    }

    // Comes after the loop because a tolerance can push a maximum past the axis: 1000 with
    // tolerance 50 reaches 1050 and is cut to 1024.
    limitExtents3D(drawing.extents);
    return drawing;
}

}  // namespace kavrel
