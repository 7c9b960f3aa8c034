// push: a parameter file's values laid over the sensor's own sets and sent back.
#include "core/config/parameter_file.h"
#include "file_streams.h"
#include "link/sensor_operations.h"
#include "messages.h"
#include "parameter_file_remarks.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

// Reads the sensor's sets, lays the file over them and sends the result to the same memory it came
// from. All options are checked before the session opens, and nothing is sent until the file has
// loaded.
int runPush(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start =
        startVerb("push", args, {"--to", "-i", "--set", "--expect-serial"}, exit, {"--verify"});
    if (!start) return exit;
    const auto target = targetOption(start->args, "--to");
    const auto path = start->args.option("-i");
    // -1 stands for an absent --set and means both sets; a value other than 0 or 1 gives an empty
    // optional.
    const auto onlySet = setOption(start->args, "--set", -1);
    std::optional<std::int32_t> expected;
    if (!target) return usageError("push", "--to takes ram or eeprom");
    if (!onlySet) return usageError("push", "--set takes 0 or 1");
    if (!expectedSerialOption(start->args, expected)) return usageError("push", kExpectSerialError);
    if (!path || !start->args.words.empty()) return usageError("push", "expects -i FILE");

    SensorSession session(start->link);
    const bool verify = start->args.given("--verify");
    session.state().verifyWrites = verify;
    if (!session.open()) return session.finish(false);
    // Comes ahead of the transfers, so another sensor is neither read nor written.
    if (expected && !session.isExpectedSensor(*expected)) return session.finish(false);
    Link& link = session.link();
    SensorConfiguration& config = session.state().config;
    // Both sets are read even when --set names one, as the file is laid over the whole
    // configuration.
    if (!GetParameters(link, *target, 0).done() || !GetParameters(link, *target, 1).done())
        return session.finish(false);

    ParameterFileReport report;
    const FileOutcome loaded = loadParameterInput(*path, config, report);
    if (!loaded.ok()) {
        sayError("kavrelctl push: " + loaded.message);
        return session.finishWith(kExitFailed);
    }
    printParameterFileRemarks("push", *path, report);
    // Runs after the file is loaded and before anything is sent, so the values that go out are the
    // normalised ones.
    for (int set = 0; set < kSetCount; ++set) normaliseParameterSet(config.paramSet(set));

    for (int set = 0; set < kSetCount; ++set) {
        // With --set 1, set 0 is skipped because 1 != 0; with -1 neither is skipped.
        if (*onlySet >= 0 && *onlySet != set) continue;
        // Set 0 goes first. Its failure ends the push before set 1 is sent, while a failure of set
        // 1 comes after set 0 has gone out.
        const Outcome sent = SendParameters(link, *target, set).outcome;
        if (sent == Outcome::Done) continue;
        // Acknowledged, yet the set read back differently (or its read-back went unanswered).
        if (sent == Outcome::VerifyFailed) return session.finishWith(kExitVerifyFailed, true);
        return session.finish(false);
    }
    return session.finish(true);
}

}  // namespace kavrel::cli
