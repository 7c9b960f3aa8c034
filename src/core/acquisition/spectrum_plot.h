#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/acquisition/plot_geometry.h"
#include "core/acquisition/run_result.h"
#include "core/config/parameter_set.h"

namespace kavrel {

inline constexpr std::size_t kSpectrumBins = 128;

// The three graphs that show the sensor's spectrum.
enum class SpectrumGraph {
    Small,  // GRAPHSpectraSmall, overview page
    Large,  // GRAPHSpectra, spectrum page
    Eval,   // GRAPHspectrumEval, 3D evaluation page
};

// Cursors 1..10 of a spectrum graph. Cursor 1 marks FREQ, cursor 2 the evaluated point; they stay
// where they are when unset. Cursors 3..10 mark the FIR points.
struct SpectrumCursors {
    std::optional<PlotPoint> cursor1;
    std::optional<PlotPoint> cursor2;
    std::array<PlotPoint, 8> fir{};
};

// One spectrum drawing: the window replaces the graph's plots with the green plot and the blue
// plot drawn over it (same data), sets both axes manually and places the cursors.
struct SpectrumPlot {
    std::array<double, kSpectrumBins> x{};  // bin index
    std::array<double, kSpectrumBins> y{};
    AxisRange xAxis{0.0, 127.0};
    AxisRange yAxis;  // the range the cursors were fitted to
    Rgb underColour = colours::kGreen;
    Rgb overColour = colours::kBlue;
    SpectrumCursors cursors;
};

// The spectrum-free 2D modes draw no spectrum. The spectrum-free 3D mode shows the video on its
// 3D page instead, and its spectrum graphs, dimmed and out of sight, draw as in the other modes.
bool spectrumShown(std::uint16_t calcMode);

// The y axis of a spectrum graph: automatic or 0..1024 after its autoscale switch; the 3D
// evaluation page always scales itself.
AxisScaling spectrumYScaling(SpectrumGraph graph, bool autoscale);

// The spectrum drawing for the displayed set, or nothing in the modes without spectrum.
// spectrumPlot is the shown copy of the sensor's spectrum; its bin 0 (the constant part) is
// cleared here so it is never drawn. An automatic axis spans the values.
std::optional<SpectrumPlot> planSpectrumPlot(SpectrumGraph graph, bool autoscale,
                                             const ParameterSet& displayed, const RunResult& result,
                                             std::array<std::int16_t, kSpectrumBins>& spectrumPlot);

// Where the split-frequency cursor (cursor 11) stands for a split frequency in tenths of a line.
PlotPoint splitCursorPosition(std::uint16_t splitTenths);

// The user dragged cursor 11 to x (spectrum lines).
struct SplitCursorDrag {
    std::uint16_t splitFrequency = 0;               // NUMsplitfreq, tenths of a line
    SpectrumGraph mirrorTo = SpectrumGraph::Small;  // the other graph whose cursor 11 follows
};

// Only the overview and spectrum page graphs are coupled to NUMsplitfreq; a drag on the 3D page
// changes nothing else.
std::optional<SplitCursorDrag> splitCursorDragged(SpectrumGraph graph, double x);

}  // namespace kavrel
