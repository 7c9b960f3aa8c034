// hwinfo: the hardware-information file of an identified sensor.
#include <iostream>

#include "core/files/hardware_info_file.h"
#include "core/protocol/access_value.h"
#include "hex_text.h"
#include "link/identification.h"
#include "link/sensor_operations.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runHwInfo(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("hwinfo", args, {"-o", "--access"}, exit);
    if (!start) return exit;
    const auto path = start->args.option("-o");
    const auto accessText = start->args.option("--access");
    const auto access = accessText ? parseNumber(*accessText, 0xFFFF) : kDefaultHwInfoAccessValue;
    if (!access) return usageError("hwinfo", "--access takes a number from 0 to 0xFFFF");
    if (!path || !start->args.words.empty()) return usageError("hwinfo", "expects -o FILE");

    SensorSession session(start->link);
    if (!session.open() || !IdentifySensor(session.link()).done()) return session.finish(false);
    if (!FetchHardwareInfoBlock(session.link(), static_cast<std::uint16_t>(*access)).done())
        return session.finish(false);

    const AppState& state = session.state();
    HardwareInfo info;
    info.block = state.hwInfoBlock;
    info.productName = state.productName;
    info.buildText = state.buildText;
    info.firmwareInfo = state.firmwareInfo;
    info.serialNumber = state.hardwareRecord.serialNumber;
    const FileOutcome written = writeHardwareInfoFile(*path, info, state.config);
    if (!written.ok()) std::cerr << "kavrelctl hwinfo: " << written.message << '\n';
    return session.finish(written.ok());
}

}  // namespace kavrel::cli
