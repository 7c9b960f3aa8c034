// The core's share of a drawing cycle: the geometry of the evaluation pages for a full teach
// table, against the few milliseconds a graph takes to draw.
#include <benchmark/benchmark.h>

#include "core/acquisition/current_result.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/teach_drawing.h"
#include "figure_reporter.h"

namespace kavrel {
namespace {

// Fills every row with values that rise by 40 per row, so no two rows are alike: row 0 has
// frequency 100 and amplitude 50, row 20 has 900 and 850. Fields not set here keep their defaults.
TeachTable fullTable() {
    TeachTable table;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto step = static_cast<std::uint16_t>(r * 40);
        TeachVector& v = table.rows[r];
        v.frequency = static_cast<std::uint16_t>(100 + step);
        v.amplitude = static_cast<std::uint16_t>(50 + step);
        v.areaRatio = static_cast<std::uint16_t>(60 + step);
        v.vlen = static_cast<std::uint16_t>(70 + step);
        v.dmmv = static_cast<std::uint16_t>(80 + step);
        v.exposureTime = static_cast<std::uint16_t>(90 + step);
        v.tolerance = 12;
    }
    return table;
}

// The table and the input are built before the loop, so only the planning is timed.
void TeachVectors3D21(benchmark::State& state) {
    const TeachTable table = fullTable();
    const TeachDrawingInput input{13, 21, 0};
    for (auto _ : state) {
        // Every iteration starts from fresh extents, so none builds on the result of the one
        // before.
        TeachDrawing3D drawing = planTeachVectors3D(input, table, TeachExtents{});
        benchmark::DoNotOptimize(drawing);
    }
}
BENCHMARK(TeachVectors3D21);

// The 2D counterpart, with the same table and vector count, so that the two figures can be
// compared.
void TeachVectors2D21(benchmark::State& state) {
    const TeachTable table = fullTable();
    const TeachDrawingInput input{9, 21, 0};
    for (auto _ : state) {
        TeachDrawing2D drawing = planTeachVectors2D(input, table, TeachExtents{});
        benchmark::DoNotOptimize(drawing);
    }
}
BENCHMARK(TeachVectors2D21);

// What a video cycle on the 3D page computes besides the link: spectrum and current result.
void VideoCycle3DPage(benchmark::State& state) {
    const TeachTable table = fullTable();
    // Computed once, outside the timing: the current result needs the extents of the teach
    // drawing, whose own cost TeachVectors3D21 measures.
    const TeachExtents extents = planTeachVectors3D({13, 21, 0}, table, TeachExtents{}).extents;
    ParameterSet params;
    params.calcMode = 13;
    params.firFilterType = 3;
    params.firFilterNpoint = 4;
    RunResult result;
    // Frequency 345 and amplitude 300 lie among the table's values, between row 6 (340 and 290)
    // and row 7 (380 and 330).
    result.freq = 345;
    result.ampl = 300;
    result.exposure = 2500;
    std::array<std::int16_t, kSpectrumBins> spectrum{};
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        // A fixed sawtooth, the same in every run: bin 24 holds 888, and bin 25 wraps from 925 to
        // 25. The values stay within 0 to 899 and so fit the 16-bit type.
        spectrum[i] = static_cast<std::int16_t>((i * 37) % 900);
    }
    for (auto _ : state) {
        // Both plans are made in each iteration, so the figure is their sum. DoNotOptimize keeps
        // the compiler from dropping results that nothing reads.
        auto plot = planSpectrumPlot(SpectrumGraph::Eval, false, params, result, spectrum);
        CurrentResult3D current = planCurrentResult3D(result, extents);
        benchmark::DoNotOptimize(plot);
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(VideoCycle3DPage);

}  // namespace
}  // namespace kavrel

int main(int argc, char** argv) {
    using kavrel::bench::Figure;
    // All three figures are times without a goal. FigureReporter converts them to microseconds, so
    // 2500 ns per iteration prints as 2.5.
    constexpr auto kTime = Figure::Measure::TimePerIteration;
    return kavrel::bench::runWithFigures(
        argc, argv,
        {{"TeachVectors3D21",
          {"core.teach_vectors_3d", kTime, "us", "-",
           "geometry of 21 teach vectors for the 3D evaluation page (core, no drawing)"}},
         {"TeachVectors2D21",
          {"core.teach_vectors_2d", kTime, "us", "-",
           "geometry of 21 teach vectors for the 2D evaluation page (core, no drawing)"}},
         {"VideoCycle3DPage",
          {"core.video_cycle_3d_page", kTime, "us", "-",
           "spectrum plot and current result of one video cycle on the 3D page (core, no "
           "drawing)"}}});
}
