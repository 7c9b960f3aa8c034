#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/plot_geometry.h"
#include "core/acquisition/teach_extents.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// What a teach-vector drawing needs to know about the displayed set.
struct TeachDrawingInput {
    std::uint16_t calcMode = 0;
    std::uint16_t maxVectorNo = 0;  // rows 1..maxVectorNo are drawn; more than 21 counts as 21
    std::uint16_t currentRow = 0;   // the row whose exposure band the 2D page shows
};

// After a teach drawing the three spectrum graphs park their cursor 1 here.
inline constexpr PlotPoint kSpectrumCursorAfterTeachDrawing{1.0, 5.0};

// The 2D evaluation page after a teach drawing. The window clears every projection graph and
// GRAPHexposure, shows only the visible projection, draws the shapes and refits nothing: the axes
// follow with the next current result.
struct TeachDrawing2D {
    std::size_t visibleProjection = 0;  // index into kProjections2D
    std::array<std::vector<PlotShape>, kProjectionCount2D> shapes;
    // The teach-table row (from 0) each of those shapes draws.
    std::array<std::vector<std::size_t>, kProjectionCount2D> shapeRows;
    std::optional<PlotShape> exposureBand;  // GRAPHexposure, the current row's band
    TeachExtents extents;
};

// The 3D evaluation page after a teach drawing: every projection is drawn whatever the mode;
// which graphs are visible is the mode-page layout's business.
struct TeachDrawing3D {
    std::array<std::vector<PlotShape>, kProjectionCount3D> shapes;
    // The teach-table row (from 0) each of those shapes draws.
    std::array<std::vector<std::size_t>, kProjectionCount3D> shapeRows;
    TeachExtents extents;
};

// previous: the extents before drawing; the drawing replaces those of its own page and keeps
// the others.
TeachDrawing2D planTeachVectors2D(const TeachDrawingInput& input, const TeachTable& table,
                                  const TeachExtents& previous);
TeachDrawing3D planTeachVectors3D(const TeachDrawingInput& input, const TeachTable& table,
                                  const TeachExtents& previous);

// The projection graph a calculation mode shows on the 2D page.
std::size_t visibleProjection2D(std::uint16_t calcMode);

}  // namespace kavrel
