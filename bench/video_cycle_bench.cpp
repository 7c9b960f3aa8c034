// Video mode of the real window against kavrel-sim: cycles per second, redraws per second and
// the window process's CPU use with each page of TABdisplay in front, over TCP with the simulator
// answering at once, the same at a sensor's pace (a measurement every 10 ms, the simulator's
// default) and, on the 3D page, at a measurement every millisecond, and the cycle rate over the
// pseudo-terminal paced at 115200 bit/s against the wire limit. The loop takes every cycle; the
// display shows the latest at most once per screen frame. Runs on the platform QT_QPA_PLATFORM
// names (offscreen when unset).
// Usage: video_cycle_bench [seconds per measurement, default 5] [flat|paced|1khz|serial]
// A phase named alone runs only that phase, so a profiler can be attached to it.

#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "bench_window.h"
#include "core/acquisition/acquisition_cycle.h"
#include "core/protocol/orders.h"
#include "figure_line.h"
#include "link/link.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"
#include "support/window_start.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/redraw_scheduler.h"
#include "window/connection_page.h"
#include "window/widgets/control_values.h"

namespace kavrel::bench {
namespace {

// One cycle: three 8-byte requests, the run result (8 + 90 bytes) and two video frames
// (8 + 512 bytes each); ten bit times per byte on the line.
constexpr double kBytesPerCycle = 3 * 8 + (8 + 90) + 2 * (8 + 512);
constexpr double kSerialBitsPerSecond = 115200.0;
constexpr double kWireLimit = kSerialBitsPerSecond / 10.0 / kBytesPerCycle;
// kavrel-sim's default measurement cycle: one run result per 10 ms at most.
constexpr double kSensorCyclesPerSecond = 100.0;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct LoopFigures {
    double cyclesPerSecond = 0.0;
    double redrawsPerSecond = 0.0;
    double cores = 0.0;
};

// Runs the video loop for `seconds`, counting the cycles the loop took and the redraws the
// display made of them.
LoopFigures measureVideo(BenchWindow& bench, double seconds) {
    MainWindow& w = *bench.window;
    const RedrawScheduler& redraws = w.acquisition().redrawScheduler();
    // Settle first: the first cycles also draw the page for the first time.
    long startCycles = 0;
    long startRedraws = 0;
    double startCpu = 0.0;
    QElapsedTimer clock;
    QTimer::singleShot(500, &w, [&] {
        startCycles = redraws.cyclesTaken();
        startRedraws = redraws.redraws();
        startCpu = cpuSeconds();
        clock.start();
    });
    long endCycles = 0;
    long endRedraws = 0;
    double endCpu = 0.0;
    double elapsed = 0.0;
    QTimer::singleShot(500 + static_cast<int>(seconds * 1000), &w, [&] {
        endCycles = redraws.cyclesTaken();
        endRedraws = redraws.redraws();
        endCpu = cpuSeconds();
        elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        w.findChild<QPushButton*>(QStringLiteral("BTNStop"))->click();
    });
    w.acquisition().VideoAcquisition();
    if (elapsed <= 0.0) return {};
    return {static_cast<double>(endCycles - startCycles) / elapsed,
            static_cast<double>(endRedraws - startRedraws) / elapsed,
            (endCpu - startCpu) / elapsed};
}

void printPageLine(const BenchPage& page, const LoopFigures& f) {
    std::printf("  %-9s (mode %2d): %7.1f cycles/s, %5.1f redraws/s, window process %.2f cores\n",
                page.name, page.calcMode, f.cyclesPerSecond, f.redrawsPerSecond, f.cores);
}

// The three exchanges of a video cycle from a raw-socket client in this process, for `seconds`,
// against a simulator that answers at once: the CPU a client needs that does nothing else.
double rawClientMicrosecondsPerCycle(double seconds) {
    sim::testing::SimProcess raw({"--tcp", "0", "--cycle-ms", "0"}, true);
    if (!raw.ready()) return 0.0;
    sim::testing::FrameClient client = sim::testing::FrameClient::tcp(raw.tcpPort());
    const auto exchanged = [&client](std::uint8_t order, std::uint16_t argument) {
        const auto reply = client.exchange(order, argument);
        return reply && reply->dataValid;
    };
    QElapsedTimer clock;
    clock.start();
    const double startCpu = cpuSeconds();
    long cycles = 0;
    while (static_cast<double>(clock.nsecsElapsed()) / 1e9 < seconds) {
        if (!exchanged(ORDER_RUN_RESULT, 0) || !exchanged(ORDER_VIDEO_DATA, ARG_VIDEO_SIGNAL) ||
            !exchanged(ORDER_VIDEO_DATA, ARG_SENSOR_SPECTRUM))
            return 0.0;
        ++cycles;
    }
    return cycles > 0 ? 1e6 * (cpuSeconds() - startCpu) / static_cast<double>(cycles) : 0.0;
}

// kavrelctl video over the same paced pseudo-terminal: its cycles per second.
double kavrelctlVideoCyclesPerSecond(const std::string& pty, int cycles) {
    const QString kavrelctl =
        QFileInfo(QStringLiteral(KAVREL_SIM_BINARY)).dir().filePath(QStringLiteral("kavrelctl"));
    QProcess video;
    QElapsedTimer clock;
    clock.start();
    video.start(kavrelctl,
                {QStringLiteral("video"), QStringLiteral("--serial"), QString::fromStdString(pty),
                 QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--cycles"),
                 QString::number(cycles)});
    if (!video.waitForFinished(120000) || video.exitCode() != 0) return 0.0;
    return cycles / (static_cast<double>(clock.nsecsElapsed()) / 1e9);
}

bool connectSerial(BenchWindow& bench, const std::string& pty) {
    MainWindow& w = *bench.window;
    setRingValue(w.findChild<QComboBox*>(QStringLiteral("DROPComType")), 0);
    w.connectionPage().CC_DROPComType(Event::Commit);
    w.link().setSerialDeviceMap({{{7, pty}}});
    w.findChild<QSpinBox*>(QStringLiteral("NUMrs232comport"))->setValue(7);
    setRingValue(w.findChild<QComboBox*>(QStringLiteral("DROPBaudRate")), 4);
    w.findChild<QPushButton*>(QStringLiteral("CBTNTryToConnect"))->click();
    return bench.state.comOpenResult == 1;
}

}  // namespace
}  // namespace kavrel::bench

int main(int argc, char** argv) {
    using namespace kavrel;
    using namespace kavrel::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string onlyPhase = argc > 2 ? argv[2] : "";
    const auto runs = [&onlyPhase](const char* phase) {
        return onlyPhase.empty() || onlyPhase == phase;
    };

    BenchWindow bench;
    const std::string pty = bench.dir.file("sensor-tty");
    // Flat out: the figures say what the window and the link can do, not what a sensor allows.
    sim::testing::SimProcess sim({"--tcp", "0", "--pty", pty, "--cycle-ms", "0"});
    if (!sim.ready()) {
        std::fprintf(stderr, "kavrel-sim did not start\n");
        return 1;
    }
    if (!testing::connectOverTcp(*bench.window, sim.tcpPort())) {
        std::fprintf(stderr, "no TCP connection to kavrel-sim\n");
        return 1;
    }
    bench.fillTeachTables();

    const std::string platform = QGuiApplication::platformName().toStdString();
    std::printf(
        "Video mode over TCP against kavrel-sim, %.1f s per page, window %dx%d, %s "
        "platform\n",
        seconds, bench.window->width(), bench.window->height(), platform.c_str());
    std::vector<std::pair<const BenchPage*, double>> perCycle;
    for (const BenchPage& page : kBenchPages) {
        if (!runs("flat")) break;
        bench.showPage(page.index, page.calcMode);
        const LoopFigures f = measureVideo(bench, seconds);
        printPageLine(page, f);
        perCycle.emplace_back(&page,
                              f.cyclesPerSecond > 0.0 ? 1e6 * f.cores / f.cyclesPerSecond : 0.0);
        const bool busiest = page.index == 4;
        const std::string where = std::string(page.name) + " page, " + platform + " platform";
        printFigure(std::string("video_tcp_cycles_") + page.name, f.cyclesPerSecond, "cycles/s",
                    busiest ? ">=1000" : "-",
                    "video cycles per second over TCP, " + where + " (21 vectors)");
        printFigure(std::string("video_tcp_redraws_") + page.name, f.redrawsPerSecond, "redraws/s",
                    busiest ? "<=62" : "-",
                    "redraws per second of the display in video mode over TCP, " + where);
        printFigure(std::string("video_tcp_cpu_") + page.name, f.cores, "cores",
                    busiest ? "<=0.25" : "-",
                    "CPU of the window process in video mode over TCP, " + where);
        // The window's CPU grows with the rate the link reaches; per cycle it is comparable.
        printFigure(std::string("video_tcp_cpu_per_cycle_") + page.name,
                    f.cyclesPerSecond > 0.0 ? 1e6 * f.cores / f.cyclesPerSecond : 0.0, "us", "-",
                    "CPU time of the window process per video cycle over TCP, " + where);
    }

    // Against the raw-socket client of sim_echo_bench doing the same three exchanges.
    const double rawUs = runs("flat") ? rawClientMicrosecondsPerCycle(seconds) : 0.0;
    if (runs("flat")) {
        std::printf(
            "CPU per video cycle, window against a raw-socket client (%.1f us per cycle):\n",
            rawUs);
        printFigure("video_tcp_cpu_per_cycle_raw_client", rawUs, "us", "-",
                    "CPU time per video cycle of a raw-socket client over TCP against kavrel-sim");
    }
    for (const auto& [page, us] : perCycle) {
        const double ratio = rawUs > 0.0 ? us / rawUs : 0.0;
        std::printf("  %-9s: window %6.1f us, raw client %6.1f us, ratio %.2f\n", page->name, us,
                    rawUs, ratio);
        printFigure(std::string("video_tcp_cpu_per_cycle_ratio_") + page->name, ratio, "x", "<=2",
                    std::string("window CPU per video cycle over the raw-socket client's, ") +
                        page->name + " page");
    }

    // At a sensor's pace, as a demo against the simulator's defaults runs.
    sim::testing::SimProcess paced({"--tcp", "0"});
    if (!paced.ready() || !testing::connectOverTcp(*bench.window, paced.tcpPort())) {
        std::fprintf(stderr, "no TCP connection to the paced kavrel-sim\n");
        return 1;
    }
    std::printf(
        "Video mode over TCP against kavrel-sim at its default pace (a measurement every "
        "10 ms)\n");
    if (runs("paced")) {
        const BenchPage& page = kBenchPages.front();
        bench.showPage(page.index, page.calcMode);
        const LoopFigures f = measureVideo(bench, seconds);
        printPageLine(page, f);
        printFigure("video_tcp_cycles_paced", f.cyclesPerSecond, "cycles/s",
                    referenceValue(kSensorCyclesPerSecond),
                    "video cycles per second over TCP against kavrel-sim at its default "
                    "--cycle-ms 10, overview page; reference: one per measurement");
        printFigure("video_tcp_cpu_paced", f.cores, "cores", "<=0.04",
                    "CPU of the window process in video mode at the simulated sensor's pace, "
                    "overview page");
    }

    // The busiest page against a sensor that measures 1000 times a second, the cycle rate the
    // goal asks for: the window's CPU at that rate, apart from how fast the simulator can answer
    // when it does not measure at all.
    sim::testing::SimProcess kilohertz({"--tcp", "0", "--cycle-ms", "1"});
    if (!kilohertz.ready() || !testing::connectOverTcp(*bench.window, kilohertz.tcpPort())) {
        std::fprintf(stderr, "no TCP connection to the kavrel-sim measuring every millisecond\n");
        return 1;
    }
    std::printf("Video mode over TCP against kavrel-sim measuring every millisecond\n");
    if (runs("1khz")) {
        const BenchPage& page = kBenchPages.back();
        bench.showPage(page.index, page.calcMode);
        const LoopFigures f = measureVideo(bench, seconds);
        printPageLine(page, f);
        printFigure(std::string("video_tcp_cycles_1khz_") + page.name, f.cyclesPerSecond,
                    "cycles/s", referenceValue(1000.0),
                    std::string("video cycles per second over TCP against kavrel-sim at "
                                "--cycle-ms 1, ") +
                        page.name + " page; reference: one per measurement");
        printFigure(std::string("video_tcp_cpu_1khz_") + page.name, f.cores, "cores", "<=0.12",
                    std::string("CPU of the window process in video mode over TCP against "
                                "kavrel-sim at --cycle-ms 1, ") +
                        page.name + " page");
    }

    if (!runs("serial")) return 0;
    if (!connectSerial(bench, pty)) {
        std::fprintf(stderr, "no serial connection to kavrel-sim's pseudo-terminal\n");
        return 1;
    }
    std::printf("Video mode over the pseudo-terminal at 115200 bit/s (wire limit %.2f cycles/s)\n",
                kWireLimit);
    std::vector<std::pair<const char*, double>> serialRates;
    for (const BenchPage& page : {kBenchPages.front(), kBenchPages.back()}) {
        bench.showPage(page.index, page.calcMode);
        const LoopFigures f = measureVideo(bench, 2.0 * seconds);
        serialRates.emplace_back(page.name, f.cyclesPerSecond);
        std::printf(
            "  %-9s: %5.2f cycles/s = %5.1f %% of the wire limit, %5.2f redraws/s, %.2f "
            "cores\n",
            page.name, f.cyclesPerSecond, 100.0 * f.cyclesPerSecond / kWireLimit,
            f.redrawsPerSecond, f.cores);
        printFigure(std::string("video_serial_cycles_") + page.name, f.cyclesPerSecond, "cycles/s",
                    ">=" + referenceValue(0.95 * kWireLimit),
                    std::string("video cycles per second over the paced pseudo-terminal at "
                                "115200 bit/s, ") +
                        page.name + " page (wire limit " + referenceValue(kWireLimit) + ")");
    }
    // The same pseudo-terminal from kavrelctl once the window has let it go.
    if (!testing::connectOverTcp(*bench.window, paced.tcpPort())) {
        std::fprintf(stderr, "the window did not let the pseudo-terminal go\n");
        return 1;
    }
    const double cli = kavrelctlVideoCyclesPerSecond(pty, static_cast<int>(2.0 * seconds * 9.0));
    for (const auto& [name, rate] : serialRates) {
        const double share = cli > 0.0 ? 100.0 * rate / cli : 0.0;
        std::printf("  %-9s: window %5.2f cycles/s, kavrelctl video %5.2f cycles/s: %5.1f %%\n",
                    name, rate, cli, share);
        printFigure(std::string("video_serial_share_of_cli_") + name, share, "%", ">=97",
                    std::string("window video cycles over the paced pseudo-terminal at 115200 "
                                "bit/s as a share of kavrelctl video on the same line, ") +
                        name + " page");
    }
    return 0;
}
