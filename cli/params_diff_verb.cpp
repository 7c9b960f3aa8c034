// params diff: what two parameter files hold differently, one line per difference.
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/config/configuration_diff.h"
#include "core/config/parameter_file.h"
#include "file_streams.h"
#include "messages.h"
#include "output_format.h"
#include "parameter_file_remarks.h"
#include "record_output.h"
#include "result_lines.h"
#include "verb.h"
#include "verb_args.h"

namespace kavrel::cli {

namespace {

// FREQ in spectrum lines, as every verb gives it; the other fields as stored.
std::string valueText(const std::optional<std::uint16_t>& value, bool freq) {
    // An empty value means that this file does not hold the field, which is different from a
    // stored 0.
    if (!value) return "missing";
    return freq ? freqText(*value) : std::to_string(*value);
}

// Matches the key against the table entry bound to TeachVector::frequency instead of a fixed name,
// so the test follows a renamed key.
bool isFreqKey(std::string_view key) {
    return std::any_of(kTeachKeys.begin(), kTeachKeys.end(), [key](const auto& k) {
        return k.field == &TeachVector::frequency && k.key == key;
    });
}

// Gives for example `Power A=100 B=missing`; a frequency key also gets ` (lines)` to name its
// unit.
std::string fieldText(const FieldDifference& f) {
    const bool freq = isFreqKey(f.key);
    return std::string(f.key) + (freq ? " (lines)" : "") + " A=" + valueText(f.first, freq) +
           " B=" + valueText(f.second, freq);
}

// "TEACH-VECTOR-SET1 4 (row 5)": the file's section and the row it holds.
std::string teachRowText(int set, int row) {
    // The section name counts rows from 0 and the bracket from kFirstRow, so both ways of naming a
    // row are shown.
    return teachSectionName(set, row) + " (row " + std::to_string(row + kFirstRow) + ")";
}

// Where a section stands in a parameter file: both parameter sections, then SET0's teach rows,
// then SET1's.
int filePosition(int set, int row) {
    // A negative row stands for the parameter section. With two sets of 21 rows, the parameter
    // sections get 0 and 1, SET0's rows 2 to 22 and SET1's rows 23 to 43; row index 4 of SET1 is 2
    // + 21 + 4 = 27.
    return row < 0 ? set : kSetCount + set * kTeachRows + row;
}

// One line per difference, in the order of the sections in the file.
void printDiff(const ConfigurationDiff& diff) {
    // The diff comes as three separate lists. Each line is stored with its file position, so that
    // one sort can merge them.
    std::vector<std::pair<int, std::string>> lines;
    for (const SectionDifference& s : diff.sections)
        lines.emplace_back(filePosition(s.set, s.row),
                           (s.row < 0 ? s.section : teachRowText(s.set, s.row)) + ": only in " +
                               (s.inFirst ? "A" : "B"));
    for (const ParameterDifference& p : diff.parameters)
        lines.emplace_back(filePosition(p.set, -1),
                           parameterSectionName(p.set) + " " + fieldText(p.field));
    for (const TeachRowDifference& r : diff.teachRows) {
        std::string line = teachRowText(r.set, r.row) + ":";
        // All differing fields of a teach row share one line: a blank after the colon, then `; `
        // between fields.
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            line += (i == 0 ? " " : "; ") + fieldText(r.fields[i]);
        lines.emplace_back(filePosition(r.set, r.row), std::move(line));
    }
    // The sort must be stable: fields of the same parameter section have equal positions and would
    // otherwise lose the order the diff gave them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, line] : lines) std::cout << line << '\n';
}

// The frequency is stored in tenths of a line, so 125 becomes 12.5. A missing value becomes null,
// where the text output says `missing`.
QJsonValue jsonValue(const std::optional<std::uint16_t>& value, bool freq) {
    if (!value) return QJsonValue();
    return freq ? QJsonValue(*value / 10.0) : QJsonValue(*value);
}

// Serves both kinds of difference. For a section that one file lacks, f is null and onlyIn names
// the holder; for a differing field it is the other way round. Unused keys are kept as null, so
// every record has the same seven keys in the same order.
Record differenceRecord(int set, int row, const std::string& section, const FieldDifference* f,
                        const char* onlyIn) {
    const bool freq = f != nullptr && isFreqKey(f->key);
    return {{"set", set},
            {"row", row < 0 ? QJsonValue() : QJsonValue(row + kFirstRow)},
            {"section", QString::fromStdString(section)},
            {"key", f != nullptr
                        ? QJsonValue(QString::fromUtf8(f->key.data(), qsizetype(f->key.size())))
                        : QJsonValue()},
            {"a", f != nullptr ? jsonValue(f->first, freq) : QJsonValue()},
            {"b", f != nullptr ? jsonValue(f->second, freq) : QJsonValue()},
            {"only_in", onlyIn != nullptr ? QJsonValue(onlyIn) : QJsonValue()}};
}

// One record per differing field and per section only one file holds, in file order.
std::vector<Record> diffRecords(const ConfigurationDiff& diff) {
    std::vector<std::pair<int, Record>> records;
    for (const SectionDifference& s : diff.sections)
        records.emplace_back(
            filePosition(s.set, s.row),
            differenceRecord(s.set, s.row, s.section, nullptr, s.inFirst ? "A" : "B"));
    for (const ParameterDifference& p : diff.parameters)
        records.emplace_back(
            filePosition(p.set, -1),
            differenceRecord(p.set, -1, parameterSectionName(p.set), &p.field, nullptr));
    // Unlike the text output, each differing field of a row becomes a record of its own, so a row
    // with three differences gives three records with the same set, row and section.
    for (const TeachRowDifference& r : diff.teachRows)
        for (const FieldDifference& f : r.fields)
            records.emplace_back(
                filePosition(r.set, r.row),
                differenceRecord(r.set, r.row, teachSectionName(r.set, r.row), &f, nullptr));
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The positions have served their purpose after sorting. The records are moved out, so the
    // first list must not be used again.
    std::vector<Record> ordered;
    for (auto& [position, record] : records) ordered.push_back(std::move(record));
    return ordered;
}

}  // namespace

int runParamsDiff(const std::vector<std::string>& args) {
    std::string error;
    const auto parsed = parseVerbArgs(args, {"--format"}, error);
    if (!parsed) return usageError("params", error);
    const auto format = formatOption(*parsed);
    if (!format) return usageError("params", kFormatError);
    const std::vector<std::string>& files = parsed->words;
    if (files.size() != 2) return usageError("params", "diff takes two files, A and B");
    LoadedParameterFile first;
    LoadedParameterFile second;
    // Standard input can be read through once, so it cannot supply both files.
    if (isStandardStream(files[0]) && isStandardStream(files[1]))
        return usageError("params", "diff reads standard input for one file only");
    // The pairs hold pointers because the list's elements are const copies; through them the loop
    // fills first and second in place. A is read before B, and a failure on either ends the verb
    // before anything is compared.
    for (const auto& [path, loaded] :
         {std::pair{&files[0], &first}, std::pair{&files[1], &second}}) {
        // Read as loadParameterFileForDiff reads a file, standard input included.
        IniDocument ini;
        const FileOutcome outcome = readIniInput(*path, ini);
        if (!outcome.ok()) {
            sayError("kavrelctl params diff: nothing compared, " + outcome.message);
            return kExitFailed;
        }
        // The defaults must go in before the file is read, or they would overwrite its values.
        // Fields the file lacks keep their start-up value.
        initParameterData(loaded->config);
        loaded->report = readParameterSections(ini, loaded->config);
        // Taken from the file's document, not from the configuration, where a default can no
        // longer be told from a stored value.
        loaded->coverage = coverageOf(ini);
        printParameterFileRemarks("params diff", *path, loaded->report);
    }
    const ConfigurationDiff diff =
        diffConfigurations(first.config, first.coverage, second.config, second.coverage);
    if (*format != OutputFormat::Text) {
        printRecords(*format, diffRecords(diff), "differences");
        // Without differences there is no record to take column names from, so the header is
        // written here. It must stay in step with the keys and their order in differenceRecord.
        if (diff.empty() && *format == OutputFormat::Csv)
            std::cout << "set,row,section,key,a,b,only_in\n";
    } else if (diff.empty()) {
        std::cout << "no differences\n";
    } else {
        printDiff(diff);
    }
    // The exit status depends on the diff alone, so scripts get the same answer in every format.
    return diff.empty() ? kExitOk : kExitFilesDiffer;
}

}  // namespace kavrel::cli
