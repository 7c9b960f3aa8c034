// run: the evaluation result polled like run mode does, one line (or CSV row) per result.
#include <iostream>

#include "link/sensor_operations.h"
#include "poll_recovery.h"
#include "polling.h"
#include "result_lines.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runRun(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("run", args, {"--cycles", "--csv"}, exit, {"--reconnect"});
    if (!start) return exit;
    std::string error;
    const auto poll = pollOptions(start->args, error);
    if (!poll) return usageError("run", error);

    SensorSession session(start->link);
    ResultSink sink(poll->csvPath);
    if (!sink.ok()) return usageError("run", "cannot create " + *poll->csvPath);
    if (!session.open()) return session.finish(false);
    PollRecovery recovery(session, start->args.given("--reconnect"));
    if (!recovery.begin()) return session.finish(false);
    if (sink.csv()) printResultCsvHeader(sink.out());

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
        if (sink.csv())
            printResultCsvRow(sink.out(), cycle, session.state().runResult);
        else
            printResultLine(sink.out(), cycle, session.state().runResult);
        ++cycle;
    }
    // Ctrl-C ends the poll; the exchange it cut short is no failure of the sensor.
    return session.finish(ok || session.interrupted());
}

}  // namespace kavrel::cli
