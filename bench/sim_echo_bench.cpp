// Exchanges with kavrel-sim over loopback TCP from a raw-socket client, and the sensor model's
// own work for a video cycle without any line in between.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/protocol/frame.h"
#include "core/protocol/orders.h"
#include "figure_reporter.h"
#include "sim/sensor_model.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"

namespace kavrel::sim::testing {
namespace {

// Answering at once: the figures are the link's and the model's, not a sensor's pace.
struct RunningSim {
    // Must stay declared before client: members are initialised in this order, and client needs
    // the port of the process already started. Destruction runs the other way, so the client goes
    // first.
    SimProcess process{{"--tcp", "0", "--cycle-ms", "0"}, true};
    FrameClient client = FrameClient::tcp(process.tcpPort());
};

// Started at the first call and kept until the program exits. Both TCP benchmarks, and the
// repeated calls the library makes to find an iteration count, share this one process and
// connection, so start-up is never inside a timed loop.
RunningSim& runningSim() {
    static RunningSim sim;
    return sim;
}

// True only if a reply came, its data is valid and its header names the order that was asked, so
// an answer to some other order counts as a failure.
bool exchangeOk(FrameClient& c, std::uint8_t order, std::uint16_t argument) {
    const auto reply = c.exchange(order, argument);
    return reply && reply->dataValid && reply->header.order == order;
}

void BM_EchoOverTcp(benchmark::State& state) {
    auto& sim = runningSim();
    // An error set before the loop keeps the loop from being entered, and FigureReporter prints no
    // FIGURE line for a failed run.
    if (!sim.process.ready()) state.SkipWithError("kavrel-sim did not start");
    for (auto _ : state) {
        if (!exchangeOk(sim.client, ORDER_ECHO, 0)) state.SkipWithError("echo failed");
    }
    // One item per echo gives the items_per_second counter from which FigureReporter takes
    // sim.echo_rate.
    state.SetItemsProcessed(state.iterations());
}
// Wall time is needed because the client spends much of an exchange waiting, which CPU time would
// leave out and so overstate the rate.
BENCHMARK(BM_EchoOverTcp)->UseRealTime()->MinTime(1.0);

// One cycle of the video loop: run result, video signal, sensor spectrum.
void BM_VideoCycleOverTcp(benchmark::State& state) {
    auto& sim = runningSim();
    if (!sim.process.ready()) state.SkipWithError("kavrel-sim did not start");
    for (auto _ : state) {
        // The three exchanges run in turn and make up one iteration; the first failure skips the
        // rest of that cycle.
        const bool ok = exchangeOk(sim.client, ORDER_RUN_RESULT, 0) &&
                        exchangeOk(sim.client, ORDER_VIDEO_DATA, ARG_VIDEO_SIGNAL) &&
                        exchangeOk(sim.client, ORDER_VIDEO_DATA, ARG_SENSOR_SPECTRUM);
        if (!ok) state.SkipWithError("video cycle failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoCycleOverTcp)->UseRealTime()->MinTime(1.0);

// Hands the requests straight to the model, with no process or socket, so that the line's share
// can be told from the TCP figure.
void BM_VideoCycleInModel(benchmark::State& state) {
    SensorModel model(SensorIdentity{}, SceneSettings{}, factoryConfiguration());
    FrameHeader request;
    for (auto _ : state) {
        // Order and argument are set anew in each round, because the header is reused and still
        // holds the spectrum request of the round before.
        request.order = ORDER_RUN_RESULT;
        request.argument = 0;
        benchmark::DoNotOptimize(model.handle(request, {}));
        request.order = ORDER_VIDEO_DATA;
        benchmark::DoNotOptimize(model.handle(request, {}));
        request.argument = ARG_SENSOR_SPECTRUM;
        benchmark::DoNotOptimize(model.handle(request, {}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoCycleInModel);

}  // namespace
}  // namespace kavrel::sim::testing

int main(int argc, char** argv) {
    using kavrel::bench::Figure;
    constexpr auto kTime = Figure::Measure::TimePerIteration;
    // The keys must match the function names given to BENCHMARK; a run not found here is reported
    // under its own name as plain time. Times are converted to the unit given: 800 us per cycle
    // prints as 0.8 ms.
    return kavrel::bench::runWithFigures(
        argc, argv,
        {{"BM_EchoOverTcp",
          {"sim.echo_rate", Figure::Measure::ItemsPerSecond, "/s", ">=5000",
           "echo exchanges per second with kavrel-sim over loopback TCP, raw socket client"}},
         {"BM_VideoCycleOverTcp",
          {"sim.video_cycle", kTime, "ms", "<=1",
           "video cycle (run result, video signal, sensor spectrum) with kavrel-sim over "
           "loopback TCP, raw socket client"}},
         {"BM_VideoCycleInModel",
          {"sim.video_cycle_in_model", kTime, "us", "-",
           "the simulated sensor's own work for one video cycle, without a line"}}});
}
