#pragma once

#include <algorithm>
#include <optional>

#include "core/config/row_colour.h"

namespace kavrel {

// Plain drawing primitives that the display decisions hand to the window, in axis units.

struct AxisRange {
    double min = 0.0;
    double max = 0.0;

    friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};

enum class ShapeKind { Rectangle, Ellipse };

// A frame of width 1, or a dashed one twice as wide that lets a shape drawn under it show through.
enum class FrameStyle { Solid, DashedWide };

// A rectangle, or the full ellipse inscribed in that rectangle. No fill means a transparent one.
struct PlotShape {
    ShapeKind kind = ShapeKind::Rectangle;
    AxisRange x;
    AxisRange y;
    Rgb frame = 0x000000;
    std::optional<Rgb> fill;
    FrameStyle frameStyle = FrameStyle::Solid;

    friend bool operator==(const PlotShape&, const PlotShape&) = default;
};

// A zoomed evaluation axis reaches past the outermost teach box by a share of its span, and by
// at least one unit, which also covers the extents' cut to whole units: a box is whole, and a
// cursor limited into the extent never sits on the axis line.
inline constexpr double kZoomMarginShare = 0.06;

inline AxisRange withZoomMargin(AxisRange range) {
    const double margin = std::max(kZoomMarginShare * (range.max - range.min), 1.0);
    return {range.min - margin, range.max + margin};
}

// An axis set to a manual range, or left to scale itself to the data.
struct AxisScaling {
    bool automatic = false;
    AxisRange range;

    friend bool operator==(const AxisScaling&, const AxisScaling&) = default;
};

namespace colours {
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;
inline constexpr Rgb kRed = 0xFF0000;
inline constexpr Rgb kGreen = 0x00FF00;
inline constexpr Rgb kBlue = 0x0000FF;
inline constexpr Rgb kDarkGreen = 0x008000;
inline constexpr Rgb kLightGreen = 0x80FF80;
}  // namespace colours

}  // namespace kavrel
