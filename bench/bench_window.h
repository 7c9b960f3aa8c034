#pragma once

// The real window for the display benchmarks: started offscreen with a configuration of its own,
// shown at its default size so every graph draws, and a teach table of 21 vectors.

#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_start.h"
#include "window/acquisition/evaluation_display.h"
#include "window/main_window.h"
#include "window/panel/mode_layout_view.h"
#include "window/start_up.h"

namespace kavrel::bench {

struct BenchWindow {
    testing::TempDir dir;
    AppState state;
    testing::QuietDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    // Started without a sensor; the benchmark connects itself.
    BenchWindow() {
        window = testing::startWindowWithoutSensor(dir, state, dialogs);
        window->resize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
        window->show();
    }
    ~BenchWindow() {
        window->close();
        ShutDown(*window);
    }

    // Both sets evaluate with 21 overlapping vectors spread over every feature.
    void fillTeachTables() {
        for (int set = 0; set < 2; ++set) {
            state.config.paramSet(set).maxVectorNo = 21;
            TeachTable& table = state.config.teachTable(set);
            for (std::size_t r = 0; r < kTeachRows; ++r) {
                TeachVector& v = table.rows[r];
                const auto step = static_cast<std::uint16_t>(r);
                v.frequency = static_cast<std::uint16_t>(150 + 45 * step);
                v.amplitude = static_cast<std::uint16_t>(120 + 40 * step);
                v.areaRatio = static_cast<std::uint16_t>(200 + 30 * step);
                v.vlen = static_cast<std::uint16_t>(100 + 35 * step);
                v.dmmv = static_cast<std::uint16_t>(60 + 20 * step);
                v.exposureTime = static_cast<std::uint16_t>(300 + 40 * step);
                v.tolerance = 40;
                v.exposureTolerance = 60;
            }
        }
    }

    // The mode's layout and teach drawing, then `page` in front.
    void showPage(int page, std::uint16_t calcMode) {
        state.currentParams().calcMode = calcMode;
        window->modeLayout().showModePages(showModePages(calcMode));
        window->evaluation().drawTeachVectorsForMode(calcMode, state.currentTeachTable());
        window->findChild<QTabWidget*>(QStringLiteral("TABdisplay"))->setCurrentIndex(page);
    }
};

// The pages in TABdisplay order, with a calculation mode that shows each of them fully: a 2D
// mode with a spectrum for pages 0..3, a 3D mode with the spectrum for the 3D page.
struct BenchPage {
    int index;
    std::uint16_t calcMode;
    const char* name;
};
inline const std::vector<BenchPage> kBenchPages = {
    {0, 5, "overview"}, {1, 5, "spectrum"}, {2, 5, "video"}, {3, 5, "eval2d"}, {4, 13, "eval3d"}};

inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[at];
}

}  // namespace kavrel::bench
