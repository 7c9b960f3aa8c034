// pull: both sets and teach tables from the sensor's RAM or EEPROM into a parameter file.
#include <iostream>

#include "core/config/parameter_file.h"
#include "link/sensor_operations.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runPull(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("pull", args, {"--from", "-o"}, exit);
    if (!start) return exit;
    const auto target = targetOption(start->args, "--from");
    const auto path = start->args.option("-o");
    if (!target) return usageError("pull", "--from takes ram or eeprom");
    if (!path || !start->args.words.empty()) return usageError("pull", "expects -o FILE");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    bool ok = GetParameters(session.link(), *target, 0).done() &&
              GetParameters(session.link(), *target, 1).done();
    if (ok) {
        const FileOutcome saved = saveParameterFile(*path, session.state().config);
        if (!saved.ok()) std::cerr << "kavrelctl pull: " << saved.message << '\n';
        ok = saved.ok();
    }
    return session.finish(ok);
}

}  // namespace kavrel::cli
