// hwinfo: the hardware-information file of an identified sensor.
#include "core/files/hardware_info_file.h"
#include "core/protocol/access_value.h"
#include "file_streams.h"
#include "hex_text.h"
#include "link/identification.h"
#include "link/sensor_operations.h"
#include "messages.h"
#include "record_output.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runHwInfo(const std::vector<std::string>& args) {
    // The exit code this verb returns if startVerb yields no start; a usage error unless startVerb
    // sets another.
    int exit = kExitUsage;
    const auto start =
        startVerb("hwinfo", args, {"-o", "--access", "--expect-serial", kFormatOption}, exit);
    if (!start) return exit;
    const auto path = start->args.option("-o");
    const auto accessText = start->args.option("--access");
    // Without --access the default is taken, so an empty optional here means that the given text
    // did not parse or exceeded 0xFFFF.
    const auto access = accessText ? parseNumber(*accessText, 0xFFFF) : kDefaultHwInfoAccessValue;
    std::optional<std::int32_t> expected;
    if (!access) return usageError("hwinfo", "--access takes a number from 0 to 0xFFFF");
    if (!expectedSerialOption(start->args, expected))
        return usageError("hwinfo", kExpectSerialError);
    if (!path || !start->args.words.empty()) return usageError("hwinfo", "expects -o FILE");

    // The option checks stand above this line, so a wrong option value ends the verb before the
    // session is opened.
    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // Compared before identification and the fetch, so with --expect-serial a different sensor
    // ends the run before either step.
    if (expected && !session.isExpectedSensor(*expected)) return session.finish(false);
    if (!IdentifySensor(session.link()).done()) return session.finish(false);
    if (!FetchHardwareInfoBlock(session.link(), static_cast<std::uint16_t>(*access)).done())
        return session.finish(false);

    // Read after both link steps have succeeded, since the fields copied below come from the state
    // they leave behind.
    const AppState& state = session.state();
    HardwareInfo info;
    info.block = state.hwInfoBlock;
    info.productName = state.productName;
    info.buildText = state.buildText;
    info.firmwareInfo = state.firmwareInfo;
    // The file gets this value as stored, whereas the record printed below casts it to 16 bits,
    // where -1 would show as 65535.
    info.serialNumber = state.hardwareRecord.serialNumber;
    const FileOutcome written = writeIniOutput(*path, hardwareInfoToIni(info, state.config));
    if (!written.ok()) {
        sayError("kavrelctl hwinfo: " + written.message);
        // The link steps have succeeded by now, so the exit code is named outright instead of
        // being left to finish(false), which serves the link failures above.
        return session.finishWith(kExitFailed);
    }
    // The file itself went to standard output: nothing else may join it there.
    if (!isStandardStream(*path) && start->link.format != OutputFormat::Text)
        printRecord(start->link.format,
                    {{"file", QString::fromStdString(*path)},
                     {"serial_number", static_cast<std::uint16_t>(info.serialNumber)},
                     {"firmware_text", QString::fromStdString(state.versionText)},
                     {"hw_info_bytes", static_cast<int>(info.block.size())}});
    return session.finish(true);
}

}  // namespace kavrel::cli
