// Drawing time of one redraw of the live display for each page of TABdisplay in the real window
// (default size, 21 teach vectors, on the platform QT_QPA_PLATFORM names, offscreen when unset):
// the page's plots and the run result of one video cycle, then the queued replots and the paint
// they cause, as the loop's event processing runs them. Redraws come at screen frames and the
// readouts (result fields, table marks) with one frame in kFramesPerReadout, as a running loop
// shows them; the figures give the redraws as they come and those with readouts apart. No link
// is involved. The measurement
// moves by noise every cycle while, as on a production line, one part stays under the sensor
// for a while (its matched row and state bits), then the next one comes.
// Usage: drawing_bench [cycles per page, default 400]

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_window.h"
#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/redraw_pacing.h"
#include "core/acquisition/spectrum_plot.h"
#include "figure_line.h"
#include "qcustomplot.h"
#include "window/acquisition/display_graph.h"

namespace kavrel::bench {
namespace {

// Screen frames per readout period: a running loop shows its readouts with one frame in so many.
const int kFramesPerReadout =
    static_cast<int>(std::ceil(std::chrono::duration<double>(kReadoutPeriod) / kScreenFrame));

// Cycles one part stays under the sensor: half a second at a measurement every 10 ms.
constexpr int kCyclesPerPart = 50;

// A changing measurement, so every cycle draws new data as in video mode.
void nextMeasurement(AppState& s, std::mt19937& random, int cycle) {
    std::uniform_int_distribution<int> noise(-40, 40);
    const double phase = 0.2 * cycle;
    for (std::size_t i = 0; i < s.videoBuffer.size(); ++i) {
        const double wave = std::sin(0.4 * static_cast<double>(i) + phase);
        s.videoBuffer[i] = static_cast<std::int16_t>(2000 + 1200 * wave + noise(random));
    }
    for (std::size_t i = 0; i < s.spectrumPlot.size(); ++i) {
        const double peak = std::exp(-std::pow((static_cast<double>(i) - 20.0) / 4.0, 2.0));
        s.spectrumPlot[i] = static_cast<std::int16_t>(30 + 900 * peak + noise(random) / 4);
    }
    RunResult& r = s.runResult;
    r.freq = static_cast<std::uint16_t>(200 + noise(random));
    r.ampl = static_cast<std::uint16_t>(500 + noise(random));
    r.area = static_cast<std::uint16_t>(480 + noise(random));
    r.vlen = static_cast<std::uint16_t>(400 + noise(random));
    r.dmmv = static_cast<std::uint16_t>(200 + noise(random));
    r.exposure = static_cast<std::uint16_t>(9000 + 10 * noise(random));
    const int part = cycle / kCyclesPerPart;
    r.matchedVector = static_cast<std::uint16_t>(part % 3 == 0 ? 255 : part % 21);
    r.stateBits = static_cast<std::uint16_t>(part % 4);
    r.firMarkers[0] = 20;
}

}  // namespace
}  // namespace kavrel::bench

int main(int argc, char** argv) {
    using namespace kavrel;
    using namespace kavrel::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;

    BenchWindow bench;
    bench.fillTeachTables();
    std::mt19937 random(7);
    // Replots counted, so the figures are known to include the drawing itself: whole graphs, and
    // the moving layer alone (cursors and live curves) where nothing else changed.
    long replots = 0;
    for (QCustomPlot* graph : bench.window->findChildren<QCustomPlot*>())
        QObject::connect(graph, &QCustomPlot::afterReplot, [&replots] { ++replots; });
    const auto movingReplots = [&bench] {
        EvaluationDisplay& d = bench.window->evaluation();
        long sum = d.exposure().movingReplots();
        for (SpectrumGraph g : {SpectrumGraph::Small, SpectrumGraph::Large, SpectrumGraph::Eval})
            sum += d.graph(g).movingReplots();
        for (VideoGraph g : {VideoGraph::Small, VideoGraph::Large, VideoGraph::Eval})
            sum += d.graph(g).movingReplots();
        for (std::size_t g = 0; g < kProjectionCount2D; ++g) sum += d.graph2D(g).movingReplots();
        for (std::size_t g = 0; g < kProjectionCount3D; ++g) sum += d.graph3D(g).movingReplots();
        return sum;
    };
    const std::string platform = QGuiApplication::platformName().toStdString();
    std::printf("Drawing time per redraw, window %dx%d, %d redraws per page, %s platform\n",
                bench.window->width(), bench.window->height(), cycles, platform.c_str());
    for (const BenchPage& page : kBenchPages) {
        bench.showPage(page.index, page.calcMode);
        QCoreApplication::processEvents();
        replots = 0;
        const long movingBefore = movingReplots();
        std::vector<double> ms;
        std::vector<double> withReadouts;
        ms.reserve(static_cast<std::size_t>(cycles));
        for (int c = 0; c < cycles; ++c) {
            nextMeasurement(bench.state, random, c);
            const bool readouts = c % kFramesPerReadout == 0;
            QElapsedTimer clock;
            clock.start();
            bench.window->evaluation().drawVideoCycle(page.index);
            if (readouts)
                bench.window->evaluation().ShowRunResult(page.index);
            else
                bench.window->evaluation().showRunResultCursor(page.index);
            QCoreApplication::processEvents();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (readouts) withReadouts.push_back(ms.back());
        }
        const auto at = [](std::vector<double>& values, double fraction) {
            std::sort(values.begin(), values.end());
            return values[static_cast<std::size_t>(fraction *
                                                   static_cast<double>(values.size() - 1))];
        };
        const double median = at(ms, 0.5);
        const double p99 = at(ms, 0.99);
        const double readoutMedian = at(withReadouts, 0.5);
        std::printf(
            "  %-9s (mode %2d): median %6.2f ms, 99th percentile %6.2f ms, with readouts %6.2f "
            "ms; per cycle %.2f graphs replotted whole, %.2f moving layers alone\n",
            page.name, page.calcMode, median, p99, readoutMedian,
            static_cast<double>(replots) / cycles,
            static_cast<double>(movingReplots() - movingBefore) / cycles);
        const std::string where = std::string(page.name) + " page, " + platform + " platform";
        const bool busiest = page.index == 4;
        printFigure(std::string("draw_median_") + page.name, median, "ms", busiest ? "<=0.3" : "-",
                    "drawing time per redraw, median, " + where);
        printFigure(std::string("draw_p99_") + page.name, p99, "ms", "-",
                    "drawing time per redraw, 99th percentile, " + where);
        printFigure(std::string("draw_readouts_median_") + page.name, readoutMedian, "ms", "-",
                    "drawing time of a redraw that shows the readouts too, median, " + where);
    }
    return 0;
}
