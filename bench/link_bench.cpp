// Figures of the link against kavrel-sim: CPU used while waiting for a silent sensor, echo round
// trip against a raw socket client, and a parameter-set get over the paced serial line.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/protocol/orders.h"
#include "figure_line.h"
#include "link/exchange.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using sim::testing::FrameClient;
using sim::testing::SimProcess;
using testing::TempDir;

// CPU time of this process in user and system mode; callers take the difference of two readings.
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // A timeval splits whole seconds and microseconds: 1 s and 250000 us become 1.25.
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Sorts its own copy, so the caller's samples keep their order. v must not be empty. An even count
// yields the upper of the two middle values: for 2000 samples, index 1000.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// state must be the object the link was built on: the address and port are put there before
// ConnectTcp runs, which takes no arguments. Only a result of 1 counts as connected.
bool connectTcp(Link& link, AppState& state, int port) {
    state.linkKind = LinkKind::Tcp;
    state.ipAddress = "127.0.0.1";
    state.tcpPort = port;
    return link.ConnectTcp() == 1;
}

// Returns 1 when the measurement could not be set up, else 0, as main adds these up. The outcome
// of the exchange itself is printed but not judged, since the simulator is told not to reply.
int silentWait() {
    SimProcess sim({"--tcp", "0", "--fault", "no-reply"});
    AppState state;
    Link link(state);
    if (!sim.ready() || !connectTcp(link, state, sim.tcpPort())) return 1;
    QElapsedTimer wall;
    // CPU is read just outside the exchange on both sides, and the wall clock covers the same
    // stretch. 0.01 s of CPU over a wait of 2 s gives 0.5 %.
    const double cpuBefore = cpuSeconds();
    wall.start();
    const int result = Exchange(link, ORDER_ECHO, 0);
    const double cpu = cpuSeconds() - cpuBefore;
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    std::printf(
        "silent sensor, TCP: result %d \"%s\" after %.3f s wall, %.2f ms CPU = %.3f %% of one "
        "core\n",
        result, state.statusText.c_str(), seconds, cpu * 1000.0, 100.0 * cpu / seconds);
    bench::printFigure("link.wait_cpu", 100.0 * cpu / seconds, "%", "<=2",
                       "CPU of one core used while one exchange waits 2 s for a silent sensor "
                       "over TCP");
    return 0;
}

// Times the same echo twice, first through Link and then from a plain socket client, against one
// simulator, so that the ratio shows what the link adds.
int echoRoundTrip(int count) {
    SimProcess sim({"--tcp", "0"});
    if (!sim.ready()) return 1;
    std::vector<double> viaLink, viaRaw;
    {
        AppState state;
        Link link(state);
        if (!connectTcp(link, state, sim.tcpPort())) return 1;
        QElapsedTimer clock;
        for (int i = 0; i < count; ++i) {
            clock.start();
            // A failed exchange ends the measurement, so the median holds completed round trips
            // only.
            if (Exchange(link, ORDER_ECHO, 0) != 1) return 1;
            viaLink.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
        }
        link.DisconnectTcp();
    }
    // The simulator serves one client at a time: retry until it has let the link's go.
    std::optional<FrameClient> raw;
    // Up to 50 tries, each waiting 200 ms for a reply. The echo that succeeds here is not timed.
    // Running out of tries is not reported at this point; the first timed exchange below then
    // decides whether the measurement fails.
    for (int attempt = 0; attempt < 50; ++attempt) {
        raw.emplace(FrameClient::tcp(sim.tcpPort()));
        if (raw->exchange(ORDER_ECHO, 0, {}, std::chrono::milliseconds(200))) break;
    }
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        if (!raw->exchange(ORDER_ECHO, 0)) return 1;
        viaRaw.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
    }
    // Both medians are in microseconds. 60 us through the link against 40 us raw would print a
    // ratio of 1.50.
    const double link = median(viaLink), plain = median(viaRaw);
    std::printf(
        "echo round trip over loopback TCP, median of %d: link %.1f us, raw socket %.1f us, ratio "
        "%.2f\n",
        count, link, plain, link / plain);
    bench::printFigure("link.echo_round_trip", link, "us", bench::referenceValue(plain),
                       "echo round trip through the link over loopback TCP (median of " +
                           std::to_string(count) +
                           "); reference: the same exchange from a raw socket client");
    return 0;
}

// Times whole parameter gets over a pseudo-terminal and compares their median with the time the
// bytes alone need on the wire.
int serialGet(int count) {
    TempDir dir;
    SimProcess sim({"--pty", dir.file("pty")});
    AppState state;
    Link link(state);
    if (!sim.ready()) return 1;
    // Maps port number 1 to the simulator's terminal, so it has to be set before OpenComPort(1,
    // ...) looks that number up.
    link.setSerialDeviceMap(SerialDeviceMap{{{1, sim.ptyPath()}}});
    state.linkKind = LinkKind::Rs232;
    state.comOpenResult = link.OpenComPort(1, 4);
    if (state.comOpenResult != 1) return 1;
    std::vector<double> ms;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        if (!GetParameters(link, TransferTarget::Ram, 0).done()) return 1;
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    // Two requests of 8 bytes, replies of 8 + 48 and 8 + 378 bytes; 10 bit times per byte.
    const double bitMs = 10.0 / 115200.0 * 1000.0;
    // Despite its name, bitMs is the time of one byte, about 0.0868 ms. The 442 reply bytes take
    // about 38.37 ms, and the 16 request bytes bring the total to about 39.76 ms.
    const double replyWire = (8 + 48 + 8 + 378) * bitMs;
    const double allWire = replyWire + 16 * bitMs;
    // The printed percentage is the excess over the total wire time: a median of 41.0 ms would
    // show as about +3.1 %.
    const double got = median(ms);
    std::printf(
        "get SET0 + table over the paced pty at 115200, median of %d: %.2f ms; wire time %.2f ms "
        "(replies only %.2f ms): %+.1f %%\n",
        count, got, allWire, replyWire, 100.0 * (got - allWire) / allWire);
    bench::printFigure("link.serial_get", got, "ms", bench::referenceValue(allWire),
                       "get SET0 and its teach table over the pseudo-terminal paced at 115200 "
                       "bit/s (median of " +
                           std::to_string(count) + "); reference: the bytes' wire time");
    return 0;
}

}  // namespace
}  // namespace kavrel

// Each measurement returns 0 or 1, so the sum is the number that could not run. One failing does
// not stop the others, but it makes the exit code 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += kavrel::silentWait();
    failures += kavrel::echoRoundTrip(2000);
    failures += kavrel::serialGet(20);
    if (failures != 0)
        std::fprintf(stderr, "link_bench: %d measurement(s) could not run\n", failures);
    return failures == 0 ? 0 : 1;
}
