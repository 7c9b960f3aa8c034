// The window's resident memory and CPU while a TCP peer floods it with valid reply frames or
// random bytes and no exchange waits: idle, then after 10 s of flood, against the goals of at
// most 32 MB more than idle and under 5 % of one core.
//
//   build/bin/flood_bench
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_window.h"
#include "figure_line.h"
#include "sim/testing/sim_process.h"
#include "soak/resident_memory.h"
#include "support/flood_proxy_process.h"
#include "support/window_start.h"

namespace {

using kavrel::bench::printFigure;

// Length of the idle phase and of the flood phase alike. The printed line and the figure
// description name 10 s in their text, so a change here needs those changed too.
constexpr int kPhaseMs = 10000;
constexpr double kMiB = 1024.0 * 1024.0;

// User plus system time of this whole process, all threads together; RUSAGE_SELF leaves child
// processes out. Only the difference of two calls means anything here.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The timeout is delivered by the loop it ends, so a long-running handler can make the wait last
// longer than ms.
void runEventsFor(int ms) {
    QTimer end;
    end.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(ms);
    loop.exec();
}

struct Phase {
    double residentMiB;
    double cores;
};

// Events run for the phase, as in a window that waits for its user.
Phase measure() {
    // The CPU baseline is read before the events run. The result is divided by the time really
    // elapsed, not by kPhaseMs, because the loop may overrun: 0.5 s of CPU in 10 s gives 0.05
    // cores, printed as 5 %.
    const double cpu = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    runEventsFor(kPhaseMs);
    return {static_cast<double>(kavrel::soak::residentBytes()) / kMiB,
            (cpuSeconds() - cpu) / (static_cast<double>(clock.elapsed()) / 1000.0)};
}

// Each kind of flood gets its own simulator, proxy and window. They are declared in the order they
// depend on each other, so the window is destroyed first and the simulator last. False means that
// one of them did not start or connect, and then no figure is printed.
bool floodRun(bool frames) {
    const std::string kind = frames ? "frames" : "garbage";
    kavrel::sim::testing::SimProcess sim({"--tcp", "0"});
    if (!sim.ready()) return false;
    kavrel::testing::FloodProxy proxy(sim.tcpPort());
    if (!proxy.ready()) return false;
    kavrel::bench::BenchWindow w;
    if (!kavrel::testing::connectOverTcp(*w.window, proxy.tcpPort())) return false;

    // Idle must be measured on the connected window before the flood begins, since it is the
    // baseline for the growth figure.
    const Phase idle = measure();
    proxy.flood(frames);
    const Phase flooding = measure();
    const double flooded = static_cast<double>(proxy.quiet()) / kMiB;

    std::printf(
        "%s: idle %.1f MiB resident, %.2f %% CPU; after 10 s of flood %.1f MiB, %.2f %% "
        "CPU; %.0f MiB of flood taken and dropped\n",
        kind.c_str(), idle.residentMiB, 100.0 * idle.cores, flooding.residentMiB,
        100.0 * flooding.cores, flooded);
    printFigure(
        "flood_" + kind + "_resident_growth", flooding.residentMiB - idle.residentMiB, "MiB",
        "<=32",
        "window's resident memory after 10 s of a TCP peer flooding " + kind + ", more than idle");
    printFigure(
        "flood_" + kind + "_cpu", 100.0 * flooding.cores, "percent", "<=5",
        "window's CPU (one core = 100) while a TCP peer floods " + kind + " and no exchange waits");
    printFigure("flood_" + kind + "_idle_cpu", 100.0 * idle.cores, "percent", "-",
                "window's CPU meanwhile without the flood, connected and idle");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, because the platform plugin is chosen there; a value
    // from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const bool frames : {true, false})
        if (!floodRun(frames)) {
            std::fprintf(stderr, "flood_bench: the simulator or the flood proxy did not start\n");
            return 1;
        }
    return 0;
}
