// video: result, intensity profile and sensor spectrum polled like video mode does.
#include <array>

#include "link/sensor_operations.h"
#include "messages.h"
#include "poll_recovery.h"
#include "polling.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runVideo(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start =
        startVerb("video", args, {"--cycles", "--csv", kFormatOption}, exit, {"--reconnect"});
    if (!start) return exit;
    std::string error;
    const auto poll = pollOptions(start->args, error);
    if (!poll) return usageError("video", error);

    // A column for every sample the video order brings.
    constexpr std::size_t kVideoSamples = std::tuple_size_v<decltype(AppState::videoBuffer)>;
    ResultSink sink(poll->csvPath, start->link.format, videoResultColumns(kVideoSamples));
    if (!sink.ok()) {
        sayError("kavrelctl video: " + sink.error());
        return kExitFailed;
    }
    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    PollRecovery recovery(session, start->args.given("--reconnect"));
    if (!recovery.begin()) return session.finish(false);
    AppState& state = session.state();
    // Which memory the second video order reads depends on SET0's calculation mode: without the
    // sensor's own, a mode that has no spectrum would be assumed and the spectrum left empty.
    if (!GetParameters(session.link(), TransferTarget::Ram, 0).done()) return session.finish(false);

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
        if (!sink.put({cycle, state.runResult, state.videoBuffer,
                       std::span(state.sensorSpectrum).first(kRecordedSpectrumBins)}))
            break;
        ++cycle;
    }
    if (!sink.close()) {
        sayError("kavrelctl video: " + sink.error());
        return session.finishWith(kExitFailed);
    }
    return session.finish(ok || session.interrupted());
}

}  // namespace kavrel::cli
