/*
 * Moves a sensor configuration to and from an INI document, with one section per parameter set and
 * one per teach-table row. Both directions walk the same two key tables, so a field is written and
 * read under the same key. Saving fills a fresh document and hands it to the file writer. Loading
 * parses the file into a document first, sets fields only if that succeeded, and then has the same
 * document checked for the report.
 */
#include "core/config/parameter_file.h"

#include "core/config/record_words.h"

namespace kavrel {

namespace {

// The words a file stores, each at its place among the file's keys.
template <std::size_t N, typename Record, std::size_t W>
constexpr std::array<FileKey<Record>, N> fileKeysOf(
    const std::array<RecordWord<Record>, W>& words) {
    // A place no word claims would keep an empty key and a null member pointer, and a place
    // claimed twice would keep only the later word. The filePlace values of a word list therefore
    // have to cover 0..N-1 once each.
    std::array<FileKey<Record>, N> keys{};
    for (const RecordWord<Record>& w : words)
        if (w.filePlace != kNotInFile)
            keys[static_cast<std::size_t>(w.filePlace)] = {w.name, w.field};
    return keys;
}

}  // namespace

const std::array<FileKey<ParameterSet>, 20> kParameterKeys = fileKeysOf<20>(kParameterWords);
const std::array<FileKey<TeachVector>, 6> kTeachKeys = fileKeysOf<6>(kTeachWords);

std::string parameterSectionName(int set) {
    return "PSET" + std::to_string(set);
}

std::string teachSectionName(int set, int row) {
    return "TEACH-VECTOR-SET" + std::to_string(set) + " " + std::to_string(row);
}

namespace {

template <typename Record, std::size_t N>
void putRecord(IniDocument& ini, const std::string& section, const Record& record,
               const std::array<FileKey<Record>, N>& keys) {
    for (const auto& k : keys) ini.putInt(section, k.key, record.*(k.field));
}

template <typename Record, std::size_t N>
void getRecord(const IniDocument& ini, const std::string& section, Record& record,
               const std::array<FileKey<Record>, N>& keys) {
    for (const auto& k : keys) {
        const IniIntLookup found = ini.getInt(section, k.key);
        // Only the low 16 bits count, so -1 reads as 65535 and 65536 as 0.
        if (found.found()) record.*(k.field) = static_cast<std::uint16_t>(found.value & 0xFFFF);
    }
}

}  // namespace

void writeParameterSections(IniDocument& ini, const SensorConfiguration& config) {
    for (int set = 0; set < kSetCount; ++set)
        putRecord(ini, parameterSectionName(set), config.paramSet(set), kParameterKeys);
    for (int set = 0; set < kSetCount; ++set)
        for (int row = 0; row < kTeachRows; ++row)
            putRecord(ini, teachSectionName(set, row), config.teachTable(set).rows[row],
                      kTeachKeys);
}

ParameterFileReport readParameterSections(const IniDocument& ini, SensorConfiguration& config) {
    for (int set = 0; set < kSetCount; ++set)
        getRecord(ini, parameterSectionName(set), config.paramSet(set), kParameterKeys);
    for (int set = 0; set < kSetCount; ++set)
        for (int row = 0; row < kTeachRows; ++row)
            getRecord(ini, teachSectionName(set, row), config.teachTable(set).rows[row],
                      kTeachKeys);
    // The report is worked out from the document alone and does its own key matching, so it does
    // not depend on what getRecord did to `config`.
    return reportParameterText(ini);
}

FileOutcome saveParameterFile(const std::string& path, const SensorConfiguration& config) {
    IniDocument ini;
    writeParameterSections(ini, config);
    return writeIniFile(path, ini);
}

FileOutcome loadParameterFile(const std::string& path, SensorConfiguration& config) {
    ParameterFileReport ignored;
    return loadParameterFile(path, config, ignored);
}

FileOutcome loadParameterFile(const std::string& path, SensorConfiguration& config,
                              ParameterFileReport& report) {
    IniDocument ini;
    FileOutcome outcome = readIniFile(path, ini);
    // After a failed read `report` still holds whatever the caller passed in, so check the outcome
    // before using it.
    if (outcome.ok()) report = readParameterSections(ini, config);
    return outcome;
}

}  // namespace kavrel
