// Parameter files without a sensor: write the start-up defaults, show what a file holds.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "core/config/parameter_file.h"
#include "file_streams.h"
#include "messages.h"
#include "output_format.h"
#include "overlap_lines.h"
#include "parameter_file_remarks.h"
#include "record_output.h"
#include "result_lines.h"
#include "verb.h"
#include "verb_args.h"

namespace kavrel::cli {

// Declared here for the dispatch in runParams; the comparison itself lives apart from the two
// other actions.
int runParamsDiff(const std::vector<std::string>& args);

namespace {

int runDefaults(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"-o"}, error);
    if (!parsed) return usageError("params", error);
    if (!parsed->words.empty()) return usageError("params", "defaults takes only -o FILE");

    SensorConfiguration config;
    initParameterData(config);
    // Without -o the path becomes `-`, so standard output and a named file take the same way
    // through writeIniOutput.
    const std::string path = parsed->option("-o").value_or("-");
    IniDocument ini;
    writeParameterSections(ini, config);
    const FileOutcome saved = writeIniOutput(path, ini);
    if (!saved.ok()) {
        sayError("kavrelctl params: " + saved.message);
        return kExitFailed;
    }
    // Left out when the parameters went to standard output, where the result speaks for itself.
    if (!isStandardStream(path)) sayStatus("wrote the start-up defaults to " + path);
    return kExitOk;
}

// Every stored field as one record: its set, teach row (1..21, none for the parameter section),
// section, key and value, FREQ in spectrum lines.
std::vector<Record> storedFields(const SensorConfiguration& config) {
    // Built from the key tables, so a key added there appears in the CSV and JSON output without a
    // change here. Each record has the same five keys; row is null for the parameter sections.
    std::vector<Record> records;
    for (int set = 0; set < kSetCount; ++set)
        for (const auto& k : kParameterKeys)
            records.push_back({{"set", set},
                               {"row", QJsonValue()},
                               {"section", QString::fromStdString(parameterSectionName(set))},
                               {"key", QString::fromUtf8(k.key.data(), qsizetype(k.key.size()))},
                               {"value", config.paramSet(set).*(k.field)}});
    // A second loop over the sets, so that both parameter sections come before the first teach
    // row, the same order that params diff uses.
    for (int set = 0; set < kSetCount; ++set)
        for (int row = 0; row < kTeachRows; ++row)
            for (const auto& k : kTeachKeys) {
                // The frequency is stored in tenths, so 125 is given as 12.5 below; the other
                // fields stay whole numbers.
                const std::uint16_t v = config.teachTable(set).rows[row].*(k.field);
                records.push_back(
                    {{"set", set},
                     {"row", row + kFirstRow},
                     {"section", QString::fromStdString(teachSectionName(set, row))},
                     {"key", QString::fromUtf8(k.key.data(), qsizetype(k.key.size()))},
                     {"value",
                      k.field == &TeachVector::frequency ? QJsonValue(v / 10.0) : QJsonValue(v)}});
            }
    return records;
}

void printSet(const SensorConfiguration& config, int set) {
    std::cout << "[" << parameterSectionName(set) << "]\n";
    // The key is printed with its explicit length, as it is not assumed to end in a null
    // character. The value is widened to unsigned to match %u.
    for (const auto& k : kParameterKeys)
        std::printf("  %-20.*s %u\n", static_cast<int>(k.key.size()), k.key.data(),
                    unsigned{config.paramSet(set).*(k.field)});
}

// Rows 1..21 (the file's sections count 0..20); FREQ in spectrum lines, the other columns as
// stored.
void printTable(const SensorConfiguration& config, int set) {
    // The 20 and 21 in this heading are fixed text, while the loop below follows kTeachRows and
    // kFirstRow; a change to those constants must be carried over here.
    std::cout << "[" << teachSectionName(set, 0) << " .. 20] rows 1 .. 21, columns:";
    // Heading and rows walk the same key table, so the columns keep the same order.
    for (std::size_t i = 0; i < kTeachKeys.size(); ++i)
        std::cout << (i == 0 ? " " : ", ") << kTeachKeys[i].key
                  << (kTeachKeys[i].field == &TeachVector::frequency ? " (lines)" : "");
    std::cout << '\n';
    for (int row = 0; row < kTeachRows; ++row) {
        std::printf("  row %2d:", row + kFirstRow);
        const TeachVector& vector = config.teachTable(set).rows[row];
        for (const auto& k : kTeachKeys) {
            // The frequency arrives as finished text with its decimal, hence %6s; both branches
            // use six places so that the columns line up.
            if (k.field == &TeachVector::frequency)
                std::printf(" %6s", freqText(vector.frequency).c_str());
            else
                std::printf(" %6u", unsigned{vector.*(k.field)});
        }
        std::printf("\n");
    }
}

int runShow(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"--format"}, error);
    if (!parsed) return usageError("params", error);
    const auto format = formatOption(*parsed);
    if (!format) return usageError("params", kFormatError);
    if (parsed->words.size() != 1) return usageError("params", "show takes one FILE");
    const std::string& path = parsed->words[0];
    SensorConfiguration config;
    // The file is read onto these defaults, so a field it does not hold is shown with its start-up
    // value.
    initParameterData(config);
    ParameterFileReport report;
    const FileOutcome loaded = loadParameterInput(path, config, report);
    // A file that cannot be read ends the verb before anything has gone to standard output.
    if (!loaded.ok()) {
        sayError("kavrelctl params: " + loaded.message);
        return kExitFailed;
    }
    // The remarks go to standard error and therefore never mix with CSV or JSON records. They come
    // first, so a value that was not taken as written is announced before it is shown.
    printParameterFileRemarks("params show", path, report);
    // The other formats end here: they carry stored fields and no overlap lines.
    if (*format != OutputFormat::Text) {
        printRecords(*format, storedFields(config), "fields");
        return kExitOk;
    }
    std::cout << path << " read onto the start-up defaults:\n";
    for (int set = 0; set < kSetCount; ++set) printSet(config, set);
    for (int set = 0; set < kSetCount; ++set) printTable(config, set);
    // Pushes out the rows written with printf before printOverlaps continues through std::cout, so
    // the overlap lines come after the tables.
    std::fflush(stdout);
    for (int set = 0; set < kSetCount; ++set) printOverlaps(std::cout, config, set);
    return kExitOk;
}

}  // namespace

// The action must be the first word, because options are parsed by the action's own function:
// `params --format csv show FILE` is refused as the unknown action --format.
int runParams(const std::vector<std::string>& args) {
    if (args.empty())
        return usageError("params", "expects `defaults [-o FILE]`, `show FILE` or `diff A B`");
    // The action word is dropped, so each action sees just its own options and files.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "defaults") return runDefaults(rest);
    if (args[0] == "show") return runShow(rest);
    if (args[0] == "diff") return runParamsDiff(rest);
    return usageError("params", "unknown action " + args[0] + " (defaults, show or diff)");
}

}  // namespace kavrel::cli
