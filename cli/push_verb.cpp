// push: a parameter file's values laid over the sensor's own sets and sent back.
#include <iostream>

#include "core/config/parameter_file.h"
#include "link/sensor_operations.h"
#include "parameter_file_remarks.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runPush(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("push", args, {"--to", "-i", "--set"}, exit, {"--verify"});
    if (!start) return exit;
    const auto target = targetOption(start->args, "--to");
    const auto path = start->args.option("-i");
    const auto onlySet = setOption(start->args, "--set", -1);
    if (!target) return usageError("push", "--to takes ram or eeprom");
    if (!onlySet) return usageError("push", "--set takes 0 or 1");
    if (!path || !start->args.words.empty()) return usageError("push", "expects -i FILE");

    SensorSession session(start->link);
    session.state().verifyWrites = start->args.given("--verify");
    if (!session.open()) return session.finish(false);
    Link& link = session.link();
    SensorConfiguration& config = session.state().config;
    if (!GetParameters(link, *target, 0).done() || !GetParameters(link, *target, 1).done())
        return session.finish(false);

    ParameterFileReport report;
    const FileOutcome loaded = loadParameterFile(*path, config, report);
    if (!loaded.ok()) {
        std::cerr << "kavrelctl push: " << loaded.message << '\n';
        return session.finish(false);
    }
    printParameterFileRemarks("push", *path, report);
    for (int set = 0; set < kSetCount; ++set) normaliseParameterSet(config.paramSet(set));

    bool ok = true;
    for (int set = 0; set < kSetCount && ok; ++set)
        if (*onlySet < 0 || *onlySet == set) ok = SendParameters(link, *target, set).done();
    return session.finish(ok);
}

}  // namespace kavrel::cli
