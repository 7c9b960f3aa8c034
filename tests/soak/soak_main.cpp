// Video mode of the real window (offscreen) against kavrel-sim for a given time, with faults
// injected into about 1% of the exchanges, every kind the video orders can meet. Checks that
// each loop ends only where a fault struck and with the texts of its rules, that the window
// keeps serving events, that memory does not grow, and that neither the sensor's records nor
// the program's change. Prints a summary and FIGURE lines; exits 1 on any failed check.
// Usage: soak_test [--seconds N] [--seed N]

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/figure_line.h"
#include "core/acquisition/acquisition_cycle.h"
#include "event_lateness.h"
#include "fault_injector.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "resident_memory.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"
#include "support/window_start.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/main_window.h"
#include "window/start_up.h"

namespace kavrel::soak {
namespace {

constexpr double kLatenessLimitMs = 100.0;
// Requests of one video cycle: run result, video, spectrum.
constexpr std::uint64_t kRequestsPerCycle = 3;
constexpr int kPixmapCacheKb = 256;

struct Options {
    double seconds = 20.0;
    std::uint32_t seed = std::random_device{}();
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--seconds") {
            options.seconds = std::atof(argv[++i]);
        } else if (i + 1 < argc && arg == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: soak_test [--seconds N] [--seed N]\n");
            return false;
        }
    }
    return options.seconds > 0.0;
}

class Checks {
  public:
    void fail(const std::string& what) {
        if (failures_ < 20) std::printf("FAILED: %s\n", what.c_str());
        ++failures_;
    }
    void expect(bool holds, const std::string& what) {
        if (!holds) fail(what);
    }
    int failures() const { return failures_; }

  private:
    int failures_ = 0;
};

// Both sets from one memory of the sensor, read into the program's records.
bool readSensor(MainWindow& w, AppState& state, TransferTarget target, SensorConfiguration& out) {
    for (int set = 0; set < kSetCount; ++set)
        if (!GetParameters(w.link(), target, set).done()) return false;
    out = state.config;
    return true;
}

struct KindStats {
    std::uint64_t strikes = 0;
    std::uint64_t loopEnds = 0;
};

double megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

int runSoak(const Options& options) {
    Checks checks;
    testing::TempDir dir;
    const std::string logPath = dir.file("requests.log");
    // Flat out, as many exchanges as the window manages: the faults strike more often so.
    sim::testing::SimProcess sim({"--tcp", "0", "--log", logPath, "--cycle-ms", "0"});
    if (!sim.ready()) {
        std::fprintf(stderr, "kavrel-sim did not start\n");
        return 1;
    }
    // Started without a sensor, the soak connects over TCP itself. No popup waits for a user;
    // what they said is kept for the summary.
    AppState state;
    testing::QuietDialogs dialogs;
    const auto window = testing::startWindowWithoutSensor(dir, state, dialogs);
    MainWindow& w = *window;
    w.resize(MainWindow::kDefaultWidth, MainWindow::kDefaultHeight);
    w.show();
    // Qt's pixmap cache keeps style pixmaps (scroll bars, spin boxes) up to its limit, 10 MB by
    // default, and a growing connection log feeds it new ones for hours: bounded, but in a soak
    // of minutes it looks like a leak. Held small, what grows is the program's own memory.
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    // The controls the soak works, found once by the names the user knows them by.
    auto* statusLine = w.findChild<QLineEdit*>(QStringLiteral("STRINGstatus"));
    auto* connectionLog = w.findChild<QPlainTextEdit*>(QStringLiteral("TEXTBOXconnectionLog"));
    auto* videoButton = w.findChild<QPushButton*>(QStringLiteral("BTNVideo"));
    auto* stopButton = w.findChild<QPushButton*>(QStringLiteral("BTNStop"));
    if (!statusLine || !connectionLog || !videoButton || !stopButton) {
        std::fprintf(stderr, "a control the soak works is missing from the window\n");
        return 1;
    }
    if (!testing::connectOverTcp(w, sim.tcpPort())) {
        std::fprintf(stderr, "no TCP connection to kavrel-sim\n");
        return 1;
    }

    SensorConfiguration eepromBefore;
    SensorConfiguration ramBefore;
    if (!readSensor(w, state, TransferTarget::Eeprom, eepromBefore) ||
        !readSensor(w, state, TransferTarget::Ram, ramBefore)) {
        std::fprintf(stderr, "the sensor's records could not be read before the soak\n");
        return 1;
    }
    const SensorConfiguration programBefore = state.config;

    RequestCounter requests(logPath);
    FaultInjector injector(sim, requests, options.seed);
    EventLateness lateness;
    lateness.setLimitMs(kLatenessLimitMs);
    bool stopping = false;
    bool injectorFailed = false;

    // Faults are re-armed only while no exchange waits (see FaultInjector): after each cycle,
    // when its status text appears, and after each loop.
    const auto stepFaults = [&] {
        if (injectorFailed || w.link().exchangeInProgress()) return;
        if (!injector.step()) {
            injectorFailed = true;
            checks.fail(injector.lastError());
        }
    };
    const QMetaObject::Connection cycleSteps =
        QObject::connect(statusLine, &QLineEdit::textChanged, stepFaults);
    const bool longSoak = options.seconds >= 120.0;
    const int baselineMs = longSoak ? 60000 : 5000;
    const double memoryBound = longSoak ? 0.05 : 0.10;
    std::uint64_t baselineRss = 0;
    QTimer::singleShot(baselineMs, &w, [&] { baselineRss = residentBytes(); });
    // Where memory grows shows in its course, next to the connection log's length.
    struct MemorySample {
        qint64 seconds;
        std::uint64_t rss;
        int logLines;
    };
    std::vector<MemorySample> memoryCourse;
    QElapsedTimer soakClock;
    soakClock.start();
    QTimer memorySampler;
    memorySampler.callOnTimeout([&] {
        memoryCourse.push_back(
            {soakClock.elapsed() / 1000, residentBytes(), connectionLog->blockCount()});
    });
    memorySampler.start(baselineMs);
    QTimer::singleShot(static_cast<int>(options.seconds * 1000.0), &w, [&] {
        stopping = true;
        stopButton->click();
    });

    std::uint64_t timeouts = 0;
    std::uint64_t fetchStops = 0;
    std::uint64_t reconnects = 0;
    std::map<std::string, KindStats> kinds;
    std::uint64_t lastLoopStart = 0;
    QElapsedTimer clock;
    clock.start();
    lateness.start();
    stepFaults();
    while (!stopping && !injectorFailed) {
        if (state.tcpConnectResult != 1) {
            ++reconnects;
            if (!testing::connectOverTcp(w, sim.tcpPort())) {
                checks.fail("reconnecting to kavrel-sim failed");
                break;
            }
            if (stopping) break;
        }
        if (!videoButton->isEnabled()) {
            checks.fail("BTNVideo is dimmed after a loop ended");
            break;
        }
        const std::uint64_t startRequests = requests.update();
        lastLoopStart = startRequests;
        videoButton->click();
        stepFaults();
        const std::uint64_t endRequests = requests.update();
        const std::string status = w.statusLine().toStdString();
        if (stopping && state.loopState == kLoopIdle && status == kTransferStopped) break;

        // The loop ended by itself: a fault must have struck its last cycle.
        const auto& strikes = injector.strikes();
        const auto last = strikes.upper_bound(endRequests > startRequests + kRequestsPerCycle
                                                  ? endRequests - kRequestsPerCycle
                                                  : startRequests);
        const auto end = strikes.upper_bound(endRequests);
        if (last == end) {
            checks.fail("video loop ended with loopState " + std::to_string(state.loopState) +
                        " and \"" + status + "\" without a fault in its last cycle (requests " +
                        std::to_string(startRequests) + ".." + std::to_string(endRequests) + ")");
        } else {
            ++kinds[std::prev(end)->second].loopEnds;
        }
        if (state.loopState == kLoopTimedOut) {
            ++timeouts;
            checks.expect(status == kTimeoutRs232,
                          "a timed-out video loop shows \"" + status + "\"");
            checks.expect(
                connectionLog->toPlainText().endsWith(QStringLiteral("Timeout RS232-Line!\n")),
                "the connection log does not end with the time-out line");
        } else {
            ++fetchStops;
            checks.expect(state.loopState == kLoopIdle && status == kTransferStopped,
                          "a video loop ended with loopState " + std::to_string(state.loopState) +
                              " and \"" + status + "\"");
        }
    }
    QObject::disconnect(cycleSteps);
    memorySampler.stop();
    lateness.stop();
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    const std::uint64_t endRss = residentBytes();
    if (!injector.stop()) checks.fail(injector.lastError());
    const std::uint64_t exchanges = requests.update();
    // Strikes in the last loop may meet the stop; the others must each have ended their loop,
    // except those the link absorbs: a reply in pieces is put together, and a reply a few data
    // bytes short in a valid frame is taken as it is. A strike may end more than one loop: a
    // reply held back past the time-out arrives during the next loop's exchange, and the first
    // exchange after a dropped conversation can still meet the old one's end, so both count
    // against the same strike.
    for (const auto& [request, kind] : injector.strikes())
        if (request <= lastLoopStart) ++kinds[kind].strikes;
    for (const auto& [kind, stats] : kinds)
        if (kind != "split-reply" && kind != "short-data")
            checks.expect(stats.loopEnds >= stats.strikes,
                          kind + ": " + std::to_string(stats.strikes) + " strikes ended " +
                              std::to_string(stats.loopEnds) + " loops");

    checks.expect(seconds >= 0.9 * options.seconds, "the soak ended early");
    checks.expect(lateness.worstMs() <= kLatenessLimitMs,
                  "an event came " + std::to_string(lateness.worstMs()) + " ms late");
    checks.expect(baselineRss > 0, "no resident size after the first interval");
    const double growth = baselineRss > 0
                              ? static_cast<double>(endRss) / static_cast<double>(baselineRss) - 1.0
                              : 0.0;
    checks.expect(growth <= memoryBound,
                  "resident memory grew by " + std::to_string(100.0 * growth) + " %");
    checks.expect(state.config == programBefore,
                  "the program's SensorConfiguration changed during the soak");
    // A reply the simulator still holds back (a late reply struck in the last cycle) belongs to
    // the conversation that ends here: TRY TO CONNECT closes it before it opens a new one, and
    // the simulator drops what was queued for the old one. So the records are read over a
    // conversation no earlier reply can reach, without waiting out the longest delay.
    if (!testing::connectOverTcp(w, sim.tcpPort()))
        checks.fail("no connection to read the sensor's records after the soak");
    SensorConfiguration eepromAfter;
    SensorConfiguration ramAfter;
    checks.expect(readSensor(w, state, TransferTarget::Eeprom, eepromAfter) &&
                      readSensor(w, state, TransferTarget::Ram, ramAfter),
                  "the sensor's records could not be read after the soak");
    checks.expect(eepromAfter == eepromBefore, "the sensor's EEPROM records changed");
    checks.expect(ramAfter == ramBefore, "the sensor's RAM records changed");
    w.close();
    ShutDown(w);

    const std::uint64_t faults = injector.strikes().size();
    const std::uint64_t restarts = timeouts + fetchStops;
    std::printf("Soak of video mode against kavrel-sim (seed %u)\n", options.seed);
    std::printf("  duration              %.1f s\n", seconds);
    std::printf("  exchanges             %llu\n", static_cast<unsigned long long>(exchanges));
    std::printf(
        "  faults injected       %llu (%.2f %% of the exchanges)\n",
        static_cast<unsigned long long>(faults),
        exchanges ? 100.0 * static_cast<double>(faults) / static_cast<double>(exchanges) : 0.0);
    std::printf(
        "  loop restarts         %llu (%llu time-outs, %llu stopped by a failed fetch; "
        "%llu reconnects)\n",
        static_cast<unsigned long long>(restarts), static_cast<unsigned long long>(timeouts),
        static_cast<unsigned long long>(fetchStops), static_cast<unsigned long long>(reconnects));
    std::printf(
        "  worst event lateness  %.1f ms (%llu firings of a %d ms timer, %llu over %.0f ms)\n",
        lateness.worstMs(), static_cast<unsigned long long>(lateness.firings()),
        EventLateness::kPeriodMs, static_cast<unsigned long long>(lateness.lateFirings()),
        kLatenessLimitMs);
    std::printf(
        "  resident memory       %.1f MB after %d s, %.1f MB at the end (%+.2f %%, bound "
        "%.0f %%; Qt's pixmap cache held at %d KB)\n",
        megabytes(baselineRss), baselineMs / 1000, megabytes(endRss), 100.0 * growth,
        100.0 * memoryBound, kPixmapCacheKb);
    std::printf("  resident memory course (s: MB, connection log lines)\n");
    for (const MemorySample& sample : memoryCourse)
        std::printf("    %5lld: %6.1f MB %6d lines\n", static_cast<long long>(sample.seconds),
                    megabytes(sample.rss), sample.logLines);
    std::printf("  fault kind            strikes  loop ends (strikes before the last loop)\n");
    for (const auto& [kind, stats] : kinds)
        std::printf("    %-22s %6llu %10llu\n", kind.c_str(),
                    static_cast<unsigned long long>(stats.strikes),
                    static_cast<unsigned long long>(stats.loopEnds));
    for (const auto& [text, count] : dialogs.messages)
        std::printf("  popup \"%s\" x%d\n", text.c_str(), count);

    using bench::printFigure;
    using bench::referenceValue;
    printFigure("soak_duration", seconds, "s", "-", "soak of video mode with faults");
    printFigure("soak_exchanges", static_cast<double>(exchanges), "exchanges", "-",
                "exchanges during the soak");
    printFigure("soak_faults", static_cast<double>(faults), "faults", "-",
                "faults injected (about 1% of the exchanges, every kind)");
    printFigure("soak_loop_restarts", static_cast<double>(restarts), "restarts", "-",
                "video loops ended by a fault and started again");
    printFigure("soak_worst_lateness", lateness.worstMs(), "ms",
                "<=" + referenceValue(kLatenessLimitMs),
                "worst lateness of a 50 ms timer in the window during the soak");
    printFigure("soak_rss_growth", 100.0 * growth, "%", "<=" + referenceValue(100.0 * memoryBound),
                "resident memory growth from " + std::to_string(baselineMs / 1000) +
                    " s to the end of the soak");
    std::printf("%s (%d failed checks)\n", checks.failures() ? "SOAK FAILED" : "SOAK PASSED",
                checks.failures());
    return checks.failures() ? 1 : 0;
}

}  // namespace
}  // namespace kavrel::soak

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kavrel::soak::Options options;
    if (!kavrel::soak::parseOptions(argc, argv, options)) return 2;
    return kavrel::soak::runSoak(options);
}
