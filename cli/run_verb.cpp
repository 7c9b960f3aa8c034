// run: the evaluation result polled like run mode does, one line (or CSV row, or JSON object) per
// result.
#include "link/sensor_operations.h"
#include "messages.h"
#include "poll_recovery.h"
#include "polling.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runRun(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start =
        startVerb("run", args, {"--cycles", "--csv", kFormatOption}, exit, {"--reconnect"});
    if (!start) return exit;
    std::string error;
    const auto poll = pollOptions(start->args, error);
    if (!poll) return usageError("run", error);

    ResultSink sink(poll->csvPath, start->link.format, kRunResultColumns);
    if (!sink.ok()) {
        sayError("kavrelctl run: " + sink.error());
        return kExitFailed;
    }
    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    PollRecovery recovery(session, start->args.given("--reconnect"));
    if (!recovery.begin()) return session.finish(false);

    bool ok = true;
    long cycle = 1;
    while (!session.interrupted() && (!poll->cycles || cycle <= *poll->cycles)) {
        const std::string before = session.state().statusText;
        if (!FetchRunResult(session.link()).done()) {
            // An exchange cut short by Ctrl-C says nothing about the sensor.
            if (session.interrupted()) {
                session.state().statusText = before;
                break;
            }
            if (recovery.recover()) continue;
            ok = false;
            break;
        }
        recovery.cycleTaken();
        if (!sink.put({cycle, session.state().runResult, {}, {}})) break;
        ++cycle;
    }
    if (!sink.close()) {
        sayError("kavrelctl run: " + sink.error());
        return session.finishWith(kExitFailed);
    }
    // Ctrl-C ends the poll; the exchange it cut short is no failure of the sensor.
    return session.finish(ok || session.interrupted());
}

}  // namespace kavrel::cli
