/*
 * Checks the planning of the spectrum and video graphs: the curve data, axis ranges, colours and
 * cursor positions, all worked out without a window. The spectrum tests feed a rising ramp and a
 * fixed run result to planSpectrumPlot and vary the graph, the autoscale switch and the displayed
 * parameters. The planner changes the spectrum it is given by clearing bin 0, so a test that needs
 * the untouched ramp has to build a new one. Further tests cover the rounding of automatic ranges,
 * the split cursor in both directions and the video profile.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "core/acquisition/autoscale_range.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/video_plot.h"

namespace kavrel {
namespace {

using Spectrum = std::array<std::int16_t, kSpectrumBins>;

// Bin i holds 500 + i, so bin 127 holds 627, the tallest value the range checks below start from.
Spectrum ramp() {
    Spectrum s{};
    std::iota(s.begin(), s.end(), std::int16_t{500});
    return s;
}

RunResult spectrumResult() {
    RunResult r;
    r.freq = 129;  // line 12 after integer division
    r.ampl = 700;
    for (std::int16_t i = 0; i < 8; ++i) r.firMarkers[i] = static_cast<std::int16_t>(20 + i);
    return r;
}

ParameterSet displayed(std::uint16_t calcMode, std::uint16_t firType = 0, std::uint16_t firN = 0) {
    ParameterSet p;
    p.calcMode = calcMode;
    p.firFilterType = firType;
    p.firFilterNpoint = firN;
    return p;
}

TEST(SpectrumPlot, ModesWithoutSpectrumDrawNothingAndLeaveTheData) {
    for (std::uint16_t mode = 0; mode <= 16; ++mode) {
        Spectrum s = ramp();
        const auto plot =
            planSpectrumPlot(SpectrumGraph::Large, false, displayed(mode), spectrumResult(), s);
        // Bin 0 tells whether the data was touched: it stays 500 in these three modes and becomes
        // 0 in all the others up to 16.
        const bool none = mode == 3 || mode == 4 || mode == 10;
        EXPECT_EQ(plot.has_value(), !none) << "mode " << mode;
        EXPECT_EQ(s[0], none ? 500 : 0) << "mode " << mode;
    }
}

TEST(SpectrumPlot, ConstantBinIsClearedAndAxesFollowTheGraph) {
    Spectrum s = ramp();
    const auto manual =
        planSpectrumPlot(SpectrumGraph::Small, false, displayed(0), spectrumResult(), s);
    ASSERT_TRUE(manual.has_value());
    EXPECT_EQ(manual->y[0], 0.0);
    EXPECT_EQ(manual->y[127], 627.0);
    EXPECT_EQ(manual->x[127], 127.0);
    EXPECT_EQ(manual->xAxis, (AxisRange{0.0, 127.0}));
    EXPECT_EQ(manual->yAxis, (AxisRange{0.0, 1024.0}));
    EXPECT_EQ(manual->underColour, Rgb{0x00FF00});
    EXPECT_EQ(manual->overColour, Rgb{0x0000FF});

    // The 3D page scales itself whatever a switch says; the range spans the drawn values with
    // room above the tallest (627 * 1.05), rounded out to a step of 100.
    const auto eval =
        planSpectrumPlot(SpectrumGraph::Eval, false, displayed(0), spectrumResult(), s);
    EXPECT_EQ(eval->yAxis, (AxisRange{0.0, 700.0}));
    // A peak that moves a little keeps the axis.
    s[127] = 640;
    // 640 * 1.05 is 672, which still rounds out to 700.
    EXPECT_EQ(
        planSpectrumPlot(SpectrumGraph::Eval, false, displayed(0), spectrumResult(), s)->yAxis,
        (AxisRange{0.0, 700.0}));

    Spectrum flat{};
    const auto zero =
        planSpectrumPlot(SpectrumGraph::Large, true, displayed(0), spectrumResult(), flat);
    // An all-zero curve has no span of its own, yet the axis must not collapse to a single value.
    EXPECT_LT(zero->yAxis.min, zero->yAxis.max);

    EXPECT_EQ(spectrumYScaling(SpectrumGraph::Large, true), (AxisScaling{true, {}}));
    EXPECT_EQ(spectrumYScaling(SpectrumGraph::Small, false), (AxisScaling{false, {0.0, 1024.0}}));
}

// The step is near a tenth of the span, taken up to a round 1, 2 or 5 times a power of ten: a span
// of 275.35 gives 27.5 and so 50, which carries -37 down to -50 and 238.35 up to 250. A span of
// 4.5 would give 0.45, but the step stops at 1. Equal ends are moved apart by one unit each way.
TEST(AutoscaleRange, EndsRoundOutToAStepOfAboutATenthOfTheSpan) {
    struct Case {
        double lo, hi;
        AxisRange range;
    };
    const Case cases[] = {
        {0.0, 765.0, {0.0, 800.0}},          // step 100
        {0.0, 658.35, {0.0, 700.0}},         // step 100
        {-37.0, 238.35, {-50.0, 250.0}},     // step 50, below zero too
        {1990.0, 2010.0, {1990.0, 2010.0}},  // step 2
        {3.0, 7.5, {3.0, 8.0}},              // never a step below one unit
        {5.0, 5.0, {4.0, 6.0}},              // a flat curve
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoscaleRange(c.lo, c.hi), c.range) << c.lo << ".." << c.hi;
}

TEST(SpectrumPlot, CursorsFollowTheSpectrumFunctions) {
    const PlotPoint atF{12.0, 2.0};
    struct Case {
        std::uint16_t firType, firN;
        std::optional<PlotPoint> c1, c2;
        std::size_t markers;  // FIR cursors on firMarkers, the rest at FREQ
    };
    // The filter type decides where cursors 1 and 2 go, or leaves them without a new position when
    // nullopt. The point count decides how many FIR cursors sit on markers, with two exceptions:
    // type 0 uses none even with a count of 5, and a count of 40 stops at the eight that exist.
    const Case cases[] = {
        {0, 5, atF, PlotPoint{12.0, 700.0}, 0},
        {1, 3, atF, PlotPoint{20.0, 1024.0}, 3},  // evaluated point at marker 0, top of axis
        {2, 8, atF, PlotPoint{20.0, 700.0}, 8},   // marker 0 at the amplitude
        {3, 1, atF, PlotPoint{12.0, 700.0}, 1},
        {4, 2, std::nullopt, std::nullopt, 2},   // SPECTRA SUM alone: cursors 1, 2 stay
        {7, 40, std::nullopt, std::nullopt, 8},  // only eight FIR cursors exist
    };
    for (const Case& c : cases) {
        Spectrum s = ramp();
        const auto plot = planSpectrumPlot(SpectrumGraph::Large, false,
                                           displayed(0, c.firType, c.firN), spectrumResult(), s);
        ASSERT_TRUE(plot.has_value());
        EXPECT_EQ(plot->cursors.cursor1, c.c1) << "type " << c.firType;
        EXPECT_EQ(plot->cursors.cursor2, c.c2) << "type " << c.firType;
        for (std::size_t i = 0; i < 8; ++i) {
            const PlotPoint expected =
                i < c.markers ? PlotPoint{20.0 + static_cast<double>(i), 2.0} : atF;
            // The FIR cursors are numbered after cursors 1 and 2, so index 0 is cursor 3.
            EXPECT_EQ(plot->cursors.fir[i], expected)
                << "type " << c.firType << " cursor " << i + 3;
        }
    }
}

TEST(SpectrumPlot, AmplitudeCursorIsLimitedIntoAnAutomaticRange) {
    Spectrum s = ramp();
    RunResult r = spectrumResult();
    r.ampl = 300;  // inside the graph's range 0..700 (627 with room above, rounded out)
    auto plot = planSpectrumPlot(SpectrumGraph::Large, true, displayed(0, 2, 1), r, s);
    EXPECT_EQ(plot->cursors.cursor2, (PlotPoint{20.0, 300.0}));
    r.ampl = 750;
    plot = planSpectrumPlot(SpectrumGraph::Large, true, displayed(0, 2, 1), r, s);
    // 750 lies above the automatic range 0..700, so the cursor is held at its upper end and stays
    // visible.
    EXPECT_EQ(plot->cursors.cursor2, (PlotPoint{20.0, 700.0}));
}

TEST(SplitCursor, PositionFromTheParameterAndDragIntoNumSplitFreq) {
    EXPECT_EQ(splitCursorPosition(1269), (PlotPoint{126.0, 1.0}));

    struct Case {
        SpectrumGraph graph;
        double x;
        std::optional<std::uint16_t> split;
        SpectrumGraph mirror;
    };
    const Case cases[] = {
        {SpectrumGraph::Small, 12.34, 123, SpectrumGraph::Large},
        {SpectrumGraph::Large, 12.3, 123, SpectrumGraph::Small},
        {SpectrumGraph::Large, 126.99, 1269, SpectrumGraph::Small},
        {SpectrumGraph::Small, -3.0, 0, SpectrumGraph::Large},
        {SpectrumGraph::Small, 1e9, 65535, SpectrumGraph::Large},
        {SpectrumGraph::Eval, 12.34, std::nullopt, SpectrumGraph::Small},
    };
    for (const Case& c : cases) {
        const auto drag = splitCursorDragged(c.graph, c.x);
        ASSERT_EQ(drag.has_value(), c.split.has_value()) << c.x;
        // The assertion above has shown that no split is expected here either; going on would
        // dereference two empty optionals.
        if (!drag) continue;
        EXPECT_EQ(drag->splitFrequency, *c.split) << c.x;
        // The small and large graphs show the same split, so a drag in one names the other as the
        // graph to bring into line.
        EXPECT_EQ(drag->mirrorTo, c.mirror) << c.x;
    }
}

TEST(VideoPlot, SamplesOverPixelPositionsAndPageRanges) {
    std::array<double, kVideoSamples> xs{};
    std::array<std::int16_t, kVideoSamples> samples{};
    for (std::size_t i = 0; i < kVideoSamples; ++i) {
        // Positions two pixels apart make x differ from the sample index: sample 255 lies at 510.
        xs[i] = 2.0 * static_cast<double>(i);
        samples[i] = static_cast<std::int16_t>(-100 + static_cast<int>(i));
    }
    const VideoPlot plot = planVideoPlot(xs, samples);
    EXPECT_EQ(plot.x[255], 510.0);
    EXPECT_EQ(plot.y[0], -100.0);
    EXPECT_EQ(plot.y[255], 155.0);
    // The axis reaches the last pixel position: no part of the profile lies beyond it.
    EXPECT_EQ(plot.xAxis, (AxisRange{1.0, 510.0}));
    EXPECT_EQ(plot.colour, Rgb{0xFF0000});

    // The manual range starts at 1 on the large graph but at 0 on the small one. The evaluation
    // graph scales itself even with the switch off.
    EXPECT_EQ(videoYScaling(VideoGraph::Large, false, 2048), (AxisScaling{false, {1.0, 2048.0}}));
    EXPECT_EQ(videoYScaling(VideoGraph::Small, false, 2048), (AxisScaling{false, {0.0, 2048.0}}));
    EXPECT_TRUE(videoYScaling(VideoGraph::Small, true, 2048).automatic);
    EXPECT_TRUE(videoYScaling(VideoGraph::Eval, false, 2048).automatic);
}

}  // namespace
}  // namespace kavrel
