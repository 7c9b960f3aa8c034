// Parameter files without a sensor: write the start-up defaults, show what a file holds.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/config/parameter_file.h"
#include "parameter_file_remarks.h"
#include "result_lines.h"
#include "verb.h"
#include "verb_args.h"

namespace kavrel::cli {

int runParamsDiff(const std::vector<std::string>& args);

namespace {

int runDefaults(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"-o"}, error);
    if (!parsed) return usageError("params", error);
    if (!parsed->words.empty()) return usageError("params", "defaults takes only -o FILE");

    SensorConfiguration config;
    initParameterData(config);
    const auto path = parsed->option("-o");
    if (!path) {
        IniDocument ini;
        writeParameterSections(ini, config);
        std::cout << ini.toText();
        return kExitOk;
    }
    const FileOutcome saved = saveParameterFile(*path, config);
    if (!saved.ok()) {
        std::cerr << "kavrelctl params: " << saved.message << '\n';
        return kExitFailed;
    }
    std::cout << "wrote the start-up defaults to " << *path << '\n';
    return kExitOk;
}

void printSet(const SensorConfiguration& config, int set) {
    std::cout << "[" << parameterSectionName(set) << "]\n";
    for (const auto& k : kParameterKeys)
        std::printf("  %-20.*s %u\n", static_cast<int>(k.key.size()), k.key.data(),
                    unsigned{config.paramSet(set).*(k.field)});
}

// Rows 1..21 (the file's sections count 0..20); FREQ in spectrum lines, the other columns as
// stored.
void printTable(const SensorConfiguration& config, int set) {
    std::cout << "[" << teachSectionName(set, 0) << " .. 20] rows 1 .. 21, columns:";
    for (std::size_t i = 0; i < kTeachKeys.size(); ++i)
        std::cout << (i == 0 ? " " : ", ") << kTeachKeys[i].key
                  << (kTeachKeys[i].field == &TeachVector::frequency ? " (lines)" : "");
    std::cout << '\n';
    for (int row = 0; row < kTeachRows; ++row) {
        std::printf("  row %2d:", row + kFirstRow);
        const TeachVector& vector = config.teachTable(set).rows[row];
        for (const auto& k : kTeachKeys) {
            if (k.field == &TeachVector::frequency)
                std::printf(" %6s", freqText(vector.frequency).c_str());
            else
                std::printf(" %6u", unsigned{vector.*(k.field)});
        }
        std::printf("\n");
    }
}

int runShow(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].starts_with("-"))
        return usageError("params", "show takes one FILE");
    SensorConfiguration config;
    initParameterData(config);
    ParameterFileReport report;
    const FileOutcome loaded = loadParameterFile(args[0], config, report);
    if (!loaded.ok()) {
        std::cerr << "kavrelctl params: " << loaded.message << '\n';
        return kExitFailed;
    }
    printParameterFileRemarks("params show", args[0], report);
    std::cout << args[0] << " read onto the start-up defaults:\n";
    for (int set = 0; set < kSetCount; ++set) printSet(config, set);
    for (int set = 0; set < kSetCount; ++set) printTable(config, set);
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

int runParams(const std::vector<std::string>& args) {
    if (args.empty())
        return usageError("params", "expects `defaults [-o FILE]`, `show FILE` or `diff A B`");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "defaults") return runDefaults(rest);
    if (args[0] == "show") return runShow(rest);
    if (args[0] == "diff") return runParamsDiff(rest);
    return usageError("params", "unknown action " + args[0] + " (defaults, show or diff)");
}

}  // namespace kavrel::cli
