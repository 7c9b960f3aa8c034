// set-baud: the sensor's serial rate changed, and the port reopened at the new rate.
#include "core/protocol/baud_rates.h"
#include "hex_text.h"
#include "link/baud_rate_change.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

// Checks all words before the session is built, so a usage error never touches the port. No
// --format is accepted, as there is no result to print beyond the final status.
int runSetBaud(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("set-baud", args, {"--expect-serial"}, exit);
    if (!start) return exit;
    if (start->link.kind != LinkKind::Rs232) return usageError("set-baud", "needs --serial DEVICE");
    // The size is tested first because words[0] does not exist when no INDEX was given.
    const auto index = start->args.words.size() == 1
                           ? parseNumber(start->args.words[0], kBaudIndexCount - 1)
                           : std::nullopt;
    // Tests whether there is a number, not its value: index 0 (9600 bit/s) is valid.
    if (!index)
        return usageError("set-baud", "expects INDEX 0..4 (9600, 19200, 38400, 57600, 115200)");
    std::optional<std::int32_t> expected;
    if (!expectedSerialOption(start->args, expected))
        return usageError("set-baud", kExpectSerialError);

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // Must come before the change, so another sensor keeps its rate.
    if (expected && !session.isExpectedSensor(*expected)) return session.finish(false);
    return session.finish(
        ChangeBaudRate(session.link(), session.state().comPort, static_cast<int>(*index)).done());
}

}  // namespace kavrel::cli
