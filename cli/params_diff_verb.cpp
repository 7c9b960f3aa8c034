// params diff: what two parameter files hold differently, one line per difference.
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "core/config/configuration_diff.h"
#include "parameter_file_remarks.h"
#include "result_lines.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

// FREQ in spectrum lines, as every verb gives it; the other fields as stored.
std::string valueText(const std::optional<std::uint16_t>& value, bool freq) {
    if (!value) return "missing";
    return freq ? freqText(*value) : std::to_string(*value);
}

bool isFreqKey(std::string_view key) {
    return std::any_of(kTeachKeys.begin(), kTeachKeys.end(), [key](const auto& k) {
        return k.field == &TeachVector::frequency && k.key == key;
    });
}

std::string fieldText(const FieldDifference& f) {
    const bool freq = isFreqKey(f.key);
    return std::string(f.key) + (freq ? " (lines)" : "") + " A=" + valueText(f.first, freq) +
           " B=" + valueText(f.second, freq);
}

// "TEACH-VECTOR-SET1 4 (row 5)": the file's section and the row it holds.
std::string teachRowText(int set, int row) {
    return teachSectionName(set, row) + " (row " + std::to_string(row + kFirstRow) + ")";
}

// Where a section stands in a parameter file: both parameter sections, then SET0's teach rows,
// then SET1's.
int filePosition(int set, int row) {
    return row < 0 ? set : kSetCount + set * kTeachRows + row;
}

// One line per difference, in the order of the sections in the file.
void printDiff(const ConfigurationDiff& diff) {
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
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            line += (i == 0 ? " " : "; ") + fieldText(r.fields[i]);
        lines.emplace_back(filePosition(r.set, r.row), std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, line] : lines) std::cout << line << '\n';
}

}  // namespace

int runParamsDiff(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
        return usageError("params", "diff takes two files, A and B");
    LoadedParameterFile first;
    LoadedParameterFile second;
    for (const auto& [path, loaded] : {std::pair{&args[0], &first}, std::pair{&args[1], &second}}) {
        const FileOutcome outcome = loadParameterFileForDiff(*path, *loaded);
        if (!outcome.ok()) {
            std::cerr << "kavrelctl params diff: nothing compared, " << outcome.message << '\n';
            return kExitFailed;
        }
        printParameterFileRemarks("params diff", *path, loaded->report);
    }
    const ConfigurationDiff diff =
        diffConfigurations(first.config, first.coverage, second.config, second.coverage);
    if (diff.empty()) {
        std::cout << "no differences\n";
        return kExitOk;
    }
    printDiff(diff);
    return kExitFailed;
}

}  // namespace kavrel::cli
