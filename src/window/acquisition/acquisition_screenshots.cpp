#include "window/acquisition/acquisition_screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/evaluation_display.h"
#include "window/main_window.h"
#include "window/panel/mode_layout_view.h"
#include "window/panel/parameter_panel.h"
#include "window/sensor_commands.h"

namespace kavrel {

namespace {

constexpr int kStepMs = 1500;
constexpr std::uint16_t kMode2D = 5;   // FREQ/AMPL + EXPT
constexpr std::uint16_t kMode3D = 11;  // FREQ/AREA/AMPL
constexpr std::size_t kVectors = 7;

// The panel's controls the pictures use, found by name as the tests find them.
struct PanelControls {
    QTabWidget* displayTabs;
    QPushButton* video;
    QPushButton* stop;
};

PanelControls panelControls(MainWindow& window) {
    return {window.findChild<QTabWidget*>(QStringLiteral("TABdisplay")),
            window.findChild<QPushButton*>(QStringLiteral("BTNVideo")),
            window.findChild<QPushButton*>(QStringLiteral("BTNStop"))};
}

std::uint16_t around(int value, int offset) {
    return static_cast<std::uint16_t>(std::max(value + offset, 20));
}

// Vectors spread around the current measurement, the middle one on it, so the sensor matches.
void teachAroundCurrentResult(AppState& s) {
    const RunResult& r = s.runResult;
    ParameterSet& params = s.currentParams();
    params.maxVectorNo = kVectors;
    for (std::size_t i = 0; i < kVectors; ++i) {
        const int step = static_cast<int>(i) - 3;
        TeachVector& v = s.currentTeachTable().rows[i];
        v.frequency = around(r.freq, 90 * step);
        v.amplitude = around(r.ampl, 160 * step + (step % 2) * 60);
        v.areaRatio = around(r.area, -120 * step);
        v.vlen = around(r.vlen, 30 * step);
        v.dmmv = around(r.dmmv, 20 * step);
        v.exposureTime = around(r.exposure / 10, 40 * step);
        v.tolerance = 120;
        v.exposureTolerance = 150;
    }
}

void useMode(MainWindow& window, const PanelControls& panel, std::uint16_t calcMode, int page) {
    AppState& s = window.state();
    s.currentParams().calcMode = calcMode;
    window.panel().showParameterSet(s.currentSet);
    window.modeLayout().showModePages(showModePages(calcMode));
    window.evaluation().drawTeachVectorsForMode(calcMode, s.currentTeachTable());
    panel.displayTabs->setCurrentIndex(page);
}

// Video mode on the 2D evaluation page beside the teach table, with the sensor's own table, as a
// user sees it after teaching the surfaces of a line.
bool saveLineDemo(MainWindow& window, const PanelControls& panel, const QString& path) {
    const MainPage shown = window.activeMainPage();
    window.showMainPage(MainPage::TeachTable);
    useMode(window, panel, window.state().currentParams().calcMode, 3);
    bool saved = false;
    QTimer shot;
    shot.setSingleShot(true);
    QObject::connect(&shot, &QTimer::timeout, [&] {
        saved = window.grab().save(path);
        panel.stop->click();
    });
    shot.start(kStepMs);
    panel.video->click();
    window.showMainPage(shown);
    return saved;
}

}  // namespace

bool takeVideoScreenshots(MainWindow& window, const std::string& directory) {
    AppState& s = window.state();
    const PanelControls panel = panelControls(window);
    const QDir dir(QString::fromStdString(directory));
    if (!saveLineDemo(window, panel, dir.filePath(QStringLiteral("demo-line-eval2d.png"))))
        return false;
    if (!FetchRunResult(window.link()).done()) return false;
    teachAroundCurrentResult(s);
    s.currentParams().calcMode = kMode2D;
    if (!SendParameters(window.link(), TransferTarget::Ram, s.currentSet).done()) return false;
    useMode(window, panel, kMode2D, 0);

    bool saved = true;
    auto grab = [&window, &dir, &saved](const char* name) {
        saved = window.grab().save(dir.filePath(QString::fromLatin1(name))) && saved;
    };
    const std::vector<std::function<void()>> steps = {
        [&] {
            grab("display-overview.png");
            panel.displayTabs->setCurrentIndex(1);
        },
        [&] {
            grab("display-spectrum.png");
            panel.displayTabs->setCurrentIndex(2);
        },
        [&] {
            grab("display-video.png");
            panel.displayTabs->setCurrentIndex(3);
        },
        [&] {
            grab("display-eval2d.png");
            // The sensor evaluates the 3D mode from the next cycle on.
            useMode(window, panel, kMode3D, 4);
            window.sensorCommands().queue(SensorCommand::Send);
        },
        [&] {
            grab("display-eval3d.png");
            panel.stop->click();
        },
    };
    std::size_t next = 0;
    QTimer timer;
    timer.setInterval(kStepMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next < steps.size()) steps[next++]();
    });
    timer.start();
    panel.video->click();
    timer.stop();
    // Right after Stop, once the window has drawn what the loop left: the last cycle it took,
    // in the graphs and in the indicators.
    QCoreApplication::processEvents();
    grab("live-after-stop.png");
    return saved && next == steps.size();
}

}  // namespace kavrel
