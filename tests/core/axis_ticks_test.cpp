#include "core/acquisition/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrel {
namespace {

long labelCount(AxisRange range, double step) {
    return static_cast<long>(std::floor(range.max / step) - std::ceil(range.min / step)) + 1;
}

TEST(AxisTicks, StepLetsTheLabelsFitAndShowsAtLeastTwo) {
    struct Case {
        AxisRange range;
        double scale;
        TickRoom room;
        double step;  // axis units
    };
    const Case cases[] = {
        // A small 3D FREQ axis in lines, labelled in tenths: room for three 4-digit labels.
        {{9.0, 127.0}, 10.0, {150.0, 24.0, 16.0}, 50.0},
        {{18.0, 24.0}, 10.0, {150.0, 24.0, 16.0}, 2.0},
        // The whole AMPL axis over a wide graph and over a narrow one.
        {{0.0, 1024.0}, 1.0, {600.0, 24.0, 16.0}, 100.0},
        {{0.0, 1024.0}, 1.0, {90.0, 24.0, 16.0}, 1000.0},
        // A narrow 3D FREQ axis: 0, 250 rather than 0, 200, 400 run together.
        {{0.0, 45.0}, 10.0, {50.0, 18.0, 18.0}, 25.0},
        // A quarter step never makes fractional counts.
        {{0.0, 10.0}, 1.0, {50.0, 12.0, 12.0}, 10.0},
        // A single value widened by one each side: 49, 50, 51 rather than 50 alone.
        {{49.0, 51.0}, 1.0, {60.0, 12.0, 16.0}, 1.0},
        // Counts never step below one.
        {{0.0, 3.0}, 1.0, {600.0, 8.0, 16.0}, 1.0},
    };
    for (const Case& c : cases) {
        const double step = readableTickStep(c.range, c.scale, c.room, 1.0);
        EXPECT_DOUBLE_EQ(step, c.step) << c.range.min << ".." << c.range.max;
        const AxisRange labels{c.range.min * c.scale, c.range.max * c.scale};
        EXPECT_GE(labelCount(labels, step * c.scale), 2) << c.range.min;
    }
}

TEST(AxisTicks, WidestLabelCountsDigitsAndSign) {
    EXPECT_EQ(widestLabelDigits({0.0, 127.0}, 10.0), 4);
    EXPECT_EQ(widestLabelDigits({-61.4, 1085.4}, 1.0), 4);
    EXPECT_EQ(widestLabelDigits({-610.0, 5.0}, 1.0), 4);
    EXPECT_EQ(widestLabelDigits({0.2, 0.9}, 1.0), 1);
}

}  // namespace
}  // namespace kavrel
