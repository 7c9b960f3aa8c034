/*
 * Compares two configurations over the fields that have a file key, taking into account what each
 * side held. Coverage comes either from complete(), for configurations in memory, or from
 * coverageOf(), for a parsed file. diffConfigurations first settles for each section whether both
 * sides hold it and only then compares its keys; loadParameterFileForDiff prepares a file's
 * configuration and coverage for that call.
 */
#include "core/config/configuration_diff.h"

#include <utility>

namespace kavrel {

namespace {

template <typename Record, std::size_t N>
void collectFields(const Record& first, const std::bitset<N>& firstHeld, const Record& second,
                   const std::bitset<N>& secondHeld, const std::array<FileKey<Record>, N>& keys,
                   std::vector<FieldDifference>& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!firstHeld[i] && !secondHeld[i]) continue;
        // The key is a view, not a copy, so the text behind `keys` must outlive the differences.
        FieldDifference d{keys[i].key, std::nullopt, std::nullopt};
        if (firstHeld[i]) d.first = first.*(keys[i].field);
        if (secondHeld[i]) d.second = second.*(keys[i].field);
        // A value is unequal to an empty optional, so a key held by one side is reported even if
        // the other side's record happens to contain the same number.
        if (d.first != d.second) out.push_back(d);
    }
}

// Both hold the section: compare it. One holds it: report it. Neither: nothing to say.
bool bothHold(bool inFirst, bool inSecond, int set, int row, std::vector<SectionDifference>& out) {
    // With the section in the first side only, one entry with inFirst = true is added and the
    // result is false, which makes the caller skip the fields. A negative row selects the
    // parameter section's name.
    if (inFirst != inSecond) {
        std::string name = row < 0 ? parameterSectionName(set) : teachSectionName(set, row);
        out.push_back({std::move(name), set, row, inFirst});
    }
    return inFirst && inSecond;
}

}  // namespace

ParameterFileCoverage ParameterFileCoverage::complete() {
    ParameterFileCoverage all;
    for (int set = 0; set < kSetCount; ++set) {
        all.parameterSection[set] = true;
        all.parameterKeys[set].set();
        for (int row = 0; row < kTeachRows; ++row) {
            all.teachSection[set][row] = true;
            all.teachKeys[set][row].set();
        }
    }
    return all;
}

ParameterFileCoverage coverageOf(const IniDocument& ini) {
    ParameterFileCoverage held;
    for (int set = 0; set < kSetCount; ++set) {
        const std::string section = parameterSectionName(set);
        // Sections and keys are recorded separately: a section may be present while some of its
        // keys are missing or not integers.
        held.parameterSection[set] = ini.hasSection(section);
        for (std::size_t i = 0; i < kParameterKeyCount; ++i)
            held.parameterKeys[set][i] = ini.getInt(section, kParameterKeys[i].key).found();
        for (int row = 0; row < kTeachRows; ++row) {
            const std::string teach = teachSectionName(set, row);
            held.teachSection[set][row] = ini.hasSection(teach);
            for (std::size_t i = 0; i < kTeachKeyCount; ++i)
                held.teachKeys[set][row][i] = ini.getInt(teach, kTeachKeys[i].key).found();
        }
    }
    return held;
}

ConfigurationDiff diffConfigurations(const SensorConfiguration& first,
                                     const SensorConfiguration& second) {
    // Full coverage on both sides means that no section is reported as one-sided and each
    // difference carries two values.
    const ParameterFileCoverage all = ParameterFileCoverage::complete();
    return diffConfigurations(first, all, second, all);
}

ConfigurationDiff diffConfigurations(const SensorConfiguration& first,
                                     const ParameterFileCoverage& firstCoverage,
                                     const SensorConfiguration& second,
                                     const ParameterFileCoverage& secondCoverage) {
    ConfigurationDiff diff;
    for (int set = 0; set < kSetCount; ++set) {
        if (!bothHold(firstCoverage.parameterSection[set], secondCoverage.parameterSection[set],
                      set, -1, diff.sections))
            continue;
        std::vector<FieldDifference> fields;
        collectFields(first.paramSet(set), firstCoverage.parameterKeys[set], second.paramSet(set),
                      secondCoverage.parameterKeys[set], kParameterKeys, fields);
        for (const FieldDifference& f : fields) diff.parameters.push_back({set, f});
    }
    // A second pass over the sets, so that the one-sided parameter sections of all sets come
    // before the teach sections in diff.sections.
    for (int set = 0; set < kSetCount; ++set) {
        for (int row = 0; row < kTeachRows; ++row) {
            if (!bothHold(firstCoverage.teachSection[set][row],
                          secondCoverage.teachSection[set][row], set, row, diff.sections))
                continue;
            TeachRowDifference rowDiff{set, row, {}};
            collectFields(first.teachTable(set).rows[row], firstCoverage.teachKeys[set][row],
                          second.teachTable(set).rows[row], secondCoverage.teachKeys[set][row],
                          kTeachKeys, rowDiff.fields);
            // A row with equal fields leaves no entry; otherwise empty() would report a difference
            // between equal configurations.
            if (!rowDiff.fields.empty()) diff.teachRows.push_back(std::move(rowDiff));
        }
    }
    return diff;
}

FileOutcome loadParameterFileForDiff(const std::string& path, LoadedParameterFile& loaded) {
    IniDocument ini;
    FileOutcome outcome = readIniFile(path, ini);
    // A file that cannot be read leaves `loaded` as it was.
    if (!outcome.ok()) return outcome;
    // The defaults must go in before the sections are read, or they would overwrite the file's
    // values. A key the file lacks then has its default in config, while coverage records it as
    // not held, so the comparison does not take the default for a stored value.
    initParameterData(loaded.config);
    loaded.report = readParameterSections(ini, loaded.config);
    loaded.coverage = coverageOf(ini);
    return outcome;
}

}  // namespace kavrel
