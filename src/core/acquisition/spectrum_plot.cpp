#include "core/acquisition/spectrum_plot.h"

#include <algorithm>
#include <cmath>

#include "core/acquisition/autoscale_range.h"
#include "core/config/calc_modes.h"

namespace kavrel {
namespace {

constexpr double kManualTop = 1024.0;
constexpr double kFirCursorY = 2.0;
constexpr std::size_t kFirCursors = 8;
// Room above the tallest bin, a share of the drawn span: a peak on the very top edge of the
// graph is drawn half outside it, and so is the amplitude cursor on it.
constexpr double kAutoscaleHeadroom = 0.05;

AxisRange dataRange(const std::array<std::int16_t, kSpectrumBins>& values) {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double span = static_cast<double>(*hi) - *lo;
    return autoscaleRange(*lo, *hi + span * kAutoscaleHeadroom);
}

SpectrumCursors cursorsFor(const ParameterSet& p, const RunResult& r, AxisRange y) {
    SpectrumCursors c;
    const auto f = static_cast<double>(r.freq / 10);
    const double a = std::trunc(std::clamp(static_cast<double>(r.ampl), y.min, y.max));
    const PlotPoint atFreq{f, kFirCursorY};
    c.fir.fill(atFreq);

    if (p.firFilterType == 0) {
        c.cursor1 = atFreq;
        c.cursor2 = PlotPoint{f, a};
        return c;
    }

    // Only eight FIR cursors and eight markers exist, whatever N the set carries.
    const std::size_t n = std::min<std::size_t>(p.firFilterNpoint, kFirCursors);
    for (std::size_t i = 0; i < n; ++i) {
        c.fir[i] = {static_cast<double>(r.firMarkers[i]), kFirCursorY};
    }
    const double marker0 = r.firMarkers[0];
    switch (p.firFilterType) {
        case 1:
            c.cursor1 = atFreq;
            c.cursor2 = PlotPoint{marker0, y.max};
            break;
        case 2:
            c.cursor1 = atFreq;
            c.cursor2 = PlotPoint{marker0, a};
            break;
        case 3:
            c.cursor1 = atFreq;
            c.cursor2 = PlotPoint{f, a};
            break;
        default:
            break;
    }
    return c;
}

}  // namespace

bool spectrumShown(std::uint16_t calcMode) {
    return !isSpectrumFreeMode(calcMode) || isThreeDMode(calcMode);
}

AxisScaling spectrumYScaling(SpectrumGraph graph, bool autoscale) {
    if (graph == SpectrumGraph::Eval || autoscale) return {true, {}};
    return {false, {0.0, kManualTop}};
}

std::optional<SpectrumPlot> planSpectrumPlot(
    SpectrumGraph graph, bool autoscale, const ParameterSet& displayed, const RunResult& result,
    std::array<std::int16_t, kSpectrumBins>& spectrumPlot) {
    if (!spectrumShown(displayed.calcMode)) return std::nullopt;
    spectrumPlot[0] = 0;

    SpectrumPlot plot;
    for (std::size_t i = 0; i < kSpectrumBins; ++i) {
        plot.x[i] = static_cast<double>(i);
        plot.y[i] = spectrumPlot[i];
    }
    const AxisScaling scaling = spectrumYScaling(graph, autoscale);
    plot.yAxis = scaling.automatic ? dataRange(spectrumPlot) : scaling.range;
    plot.cursors = cursorsFor(displayed, result, plot.yAxis);
    return plot;
}

PlotPoint splitCursorPosition(std::uint16_t splitTenths) {
    return {static_cast<double>(splitTenths / 10), 1.0};
}

std::optional<SplitCursorDrag> splitCursorDragged(SpectrumGraph graph, double x) {
    if (graph == SpectrumGraph::Eval) return std::nullopt;
    // Ten times the position, cut to a whole number of tenths and kept inside 16 bits; the small
    // nudge keeps 12.3 (122.99999...) at 123.
    double tenths = x * 10.0 + 1e-7;
    if (!(tenths > 0.0)) tenths = 0.0;
    const auto split = static_cast<std::uint16_t>(std::min(tenths, 65535.0));
    return SplitCursorDrag{
        split, graph == SpectrumGraph::Small ? SpectrumGraph::Large : SpectrumGraph::Small};
}

}  // namespace kavrel
