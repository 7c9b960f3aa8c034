/*
 * Turns a list of overlapping row pairs into what a graph shows: extra frames drawn over the
 * affected shapes, and the matching sentences. Both functions ask inPair whether a row belongs to
 * a pair, so marks and texts follow the same rule.
 */
#include "core/teach/overlap_marks.h"

#include <algorithm>

namespace kavrel {
namespace {

bool inPair(std::size_t row, const RowOverlap& overlap) {
    return static_cast<int>(row) == overlap.first || static_cast<int>(row) == overlap.second;
}

bool overlapsAnother(std::size_t row, const std::vector<RowOverlap>& overlaps) {
    return std::any_of(overlaps.begin(), overlaps.end(),
                       [row](const RowOverlap& o) { return inPair(row, o); });
}

}  // namespace

std::vector<PlotShape> withOverlapMarks(std::span<const PlotShape> shapes,
                                        std::span<const std::size_t> rows,
                                        const std::vector<RowOverlap>& overlaps) {
    std::vector<PlotShape> marked(shapes.begin(), shapes.end());
    // Only a shape with a known row can be marked; if the spans differ in length, surplus shapes
    // come back unmarked.
    const std::size_t count = std::min(shapes.size(), rows.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!overlapsAnother(rows[i], overlaps)) continue;
        PlotShape mark = shapes[i];
        mark.frame = kOverlapMarkColour;
        mark.fill.reset();
        mark.frameStyle = FrameStyle::DashedWide;
        marked.push_back(mark);
    }
    return marked;
}

std::vector<std::string> overlapTextsOf(std::span<const std::size_t> rows,
                                        const std::vector<RowOverlap>& overlaps) {
    std::vector<std::string> texts;
    // Walking the pairs rather than the rows gives one text per pair even when both of its rows
    // are in `rows`.
    for (const RowOverlap& o : overlaps)
        if (std::any_of(rows.begin(), rows.end(), [&o](std::size_t row) { return inPair(row, o); }))
            texts.push_back(overlapText(o));
    return texts;
}

}  // namespace kavrel
