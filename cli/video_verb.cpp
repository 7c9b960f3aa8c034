// video: result, intensity profile and sensor spectrum polled like video mode does.
#include <algorithm>
#include <iostream>

#include "link/sensor_operations.h"
#include "poll_recovery.h"
#include "polling.h"
#include "result_lines.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

constexpr std::size_t kSpectrumBins = 128;

void printVideoLine(std::ostream& out, long cycle, const AppState& state) {
    printResultLine(out, cycle, state.runResult);
    const auto [low, high] =
        std::minmax_element(state.videoBuffer.begin(), state.videoBuffer.end());
    const auto spectrum = std::span(state.sensorSpectrum).first(kSpectrumBins);
    const auto peak = std::max_element(spectrum.begin() + 1, spectrum.end());
    out << "  video min " << *low << " max " << *high << ", spectrum peak at line "
        << (peak - spectrum.begin()) << " (" << *peak << ")\n";
}

}  // namespace

int runVideo(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("video", args, {"--cycles", "--csv"}, exit, {"--reconnect"});
    if (!start) return exit;
    std::string error;
    const auto poll = pollOptions(start->args, error);
    if (!poll) return usageError("video", error);

    SensorSession session(start->link);
    ResultSink sink(poll->csvPath);
    if (!sink.ok()) return usageError("video", "cannot create " + *poll->csvPath);
    if (!session.open()) return session.finish(false);
    PollRecovery recovery(session, start->args.given("--reconnect"));
    if (!recovery.begin()) return session.finish(false);
    AppState& state = session.state();
    // Which memory the second video order reads depends on SET0's calculation mode: without the
    // sensor's own, a mode that has no spectrum would be assumed and the spectrum left empty.
    if (!GetParameters(session.link(), TransferTarget::Ram, 0).done()) return session.finish(false);
    const std::pair<const char*, std::size_t> columns[] = {{"video", 256},
                                                           {"spectrum", kSpectrumBins}};
    if (sink.csv()) printResultCsvHeader(sink.out(), columns);

    bool ok = true;
    long cycle = 1;
    while (!session.interrupted() && (!poll->cycles || cycle <= *poll->cycles)) {
        const std::string before = state.statusText;
        if (!FetchRunResult(session.link()).done() || !FetchVideoData(session.link(), 0).done() ||
            !FetchVideoData(session.link(), 1).done()) {
            // An exchange cut short by Ctrl-C says nothing about the sensor.
            if (session.interrupted()) {
                state.statusText = before;
                break;
            }
            if (recovery.recover()) continue;
            ok = false;
            break;
        }
        recovery.cycleTaken();
        if (sink.csv()) {
            const std::span<const std::int16_t> samples[] = {
                state.videoBuffer, std::span(state.sensorSpectrum).first(kSpectrumBins)};
            printResultCsvRow(sink.out(), cycle, state.runResult, samples);
        } else {
            printVideoLine(sink.out(), cycle, state);
        }
        ++cycle;
    }
    return session.finish(ok || session.interrupted());
}

}  // namespace kavrel::cli
