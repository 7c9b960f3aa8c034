#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/acquisition/plot_geometry.h"
#include "core/teach/teach_overlap.h"

namespace kavrel {

// The frame that marks an overlapping row in the evaluation graphs: a colour that no teach-table
// row, no cursor and no exposure band is drawn in.
inline constexpr Rgb kOverlapMarkColour = 0xFF1493;

// One graph's teach shapes with a mark over each shape of a row that overlaps another: the same
// rectangle or ellipse, unfilled, in a dashed wide frame of kOverlapMarkColour, after every row's
// own shape so that it lies on top. rows[i] is the teach-table row (from 0) that shapes[i] draws.
// Without overlaps the shapes come back as they are.
std::vector<PlotShape> withOverlapMarks(std::span<const PlotShape> shapes,
                                        std::span<const std::size_t> rows,
                                        const std::vector<RowOverlap>& overlaps);

// overlapText of every pair with a row among `rows`, in the order of `overlaps`: what a graph that
// draws those rows says about its marks.
std::vector<std::string> overlapTextsOf(std::span<const std::size_t> rows,
                                        const std::vector<RowOverlap>& overlaps);

}  // namespace kavrel
