/*
 * Builds the simulator step by step and then hands control to the event loop until it returns. Bad
 * options exit with 2, a file or endpoint that fails with 1. The server keeps references to model
 * and faults, so both are declared before it and outlive it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "program_version.h"
#include "sim/eeprom_file.h"
#include "sim/endpoints.h"
#include "sim/fault_plan.h"
#include "sim/recording_file.h"
#include "sim/sensor_memory.h"
#include "sim/sensor_model.h"
#include "sim/sim_options.h"

int main(int argc, char** argv) {
    using namespace kavrel::sim;
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "kavrel-sim: %s\nTry kavrel-sim --help.\n", parsed.error.c_str());
        return 2;
    }
    const SimOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("kavrel-sim %s\n", kavrel::kProgramVersion);
        return 0;
    }

    // The factory configuration stays in force when no path is given, or when loading yields
    // neither an error nor contents.
    kavrel::SensorConfiguration eeprom = factoryConfiguration();
    if (!options.eepromPath.empty()) {
        const auto loaded = loadEepromFile(options.eepromPath);
        if (!loaded.error.empty()) {
            std::fprintf(stderr, "kavrel-sim: %s\n", loaded.error.c_str());
            return 1;
        }
        if (loaded.eeprom) eeprom = *loaded.eeprom;
    }

    SensorModel model(options.identity, options.scene, eeprom, options.baudIndex);
    if (!options.replayPath.empty()) {
        RecordingLoad recording = loadRecording(options.replayPath);
        if (!recording.error.empty()) {
            std::fprintf(stderr, "kavrel-sim: %s\n", recording.error.c_str());
            return 1;
        }
        // The count is printed before the cycles are moved into the model.
        std::printf("replay %zu cycles from %s\n", recording.cycles.size(),
                    options.replayPath.c_str());
        model.replay(std::move(recording.cycles));
    }
    FaultPlan faults;
    // Of two rules for the same kind, the later one wins, because set replaces.
    for (const FaultRule& rule : options.faults) faults.set(rule);

    SimServer server(options, model, faults);
    if (const auto error = server.start(); !error.empty()) {
        std::fprintf(stderr, "kavrel-sim: %s\n", error.c_str());
        return 1;
    }
    server.run();
    return 0;
}
