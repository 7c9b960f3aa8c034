#pragma once

// The real window for the display benchmarks: started offscreen with a configuration of its own,
// shown at its default size so every graph draws, and a teach table of 21 vectors.

#include <QTabWidget>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "window/acquisition/evaluation_display.h"
#include "window/panel/mode_layout_view.h"
#include "window/main_window.h"
#include "window/start_up.h"
#include "window/widgets/dialogs.h"
#include "sim/testing/sim_process.h"

namespace kavrel::bench {

// No popup ever waits for a user here.
class SilentDialogs : public Dialogs {
  public:
    void message(const std::string&, const std::string&) override {}
    bool confirm(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> prompt(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    FileChoice selectFile(const FileRequest&) override { return {}; }
};

struct BenchWindow {
    sim::testing::TempDir dir;
    AppState state;
    SilentDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    BenchWindow() {
        // COM port 200 exists nowhere: start-up opens no link; the benchmark connects itself.
        std::ofstream(dir.file("KAVREL-Zezir.ini"), std::ios::binary)
            << "[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 200\r\n";
        window = StartUp(state, dialogs, {dir.path(), dir.file("KAVREL-Zezir.ini"), dir.path()});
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
        showModePageLayout(*window, showModePages(calcMode));
        window->evaluation().drawTeachVectorsForMode(calcMode, state.currentTeachTable());
        window->ui.TABdisplay->setCurrentIndex(page);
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
