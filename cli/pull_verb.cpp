// pull: both sets and teach tables from the sensor's RAM or EEPROM into a parameter file.
#include "core/config/parameter_file.h"
#include "file_streams.h"
#include "link/sensor_operations.h"
#include "messages.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

// Reads both sets into the session's configuration before the output is touched, so a failed
// transfer leaves an existing file as it was.
int runPull(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("pull", args, {"--from", "-o"}, exit);
    if (!start) return exit;
    // Without --from the RAM is read.
    const auto target = targetOption(start->args, "--from");
    const auto path = start->args.option("-o");
    if (!target) return usageError("pull", "--from takes ram or eeprom");
    if (!path || !start->args.words.empty()) return usageError("pull", "expects -o FILE");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // The second set is not asked for once the first has failed, so the status text still tells of
    // the first failure.
    if (!GetParameters(session.link(), *target, 0).done() ||
        !GetParameters(session.link(), *target, 1).done())
        return session.finish(false);
    IniDocument ini;
    writeParameterSections(ini, session.state().config);
    const FileOutcome saved = writeIniOutput(*path, ini);
    if (!saved.ok()) {
        sayError("kavrelctl pull: " + saved.message);
        // The exit code is given outright, because here the file failed and not the link, whose
        // counters finish(false) would consult.
        return session.finishWith(kExitFailed);
    }
    return session.finish(true);
}

}  // namespace kavrel::cli
