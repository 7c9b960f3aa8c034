#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/parameter_file_report.h"
#include "core/config/parameter_set.h"
#include "core/ini/ini_document.h"
#include "core/ini/ini_file.h"

namespace kavrel {

// A stored field and the key it is saved under.
template <typename Record>
struct FileKey {
    std::string_view key;
    std::uint16_t Record::*field;
};

// The 20 parameter keys in file order ("Average" comes before "Ext.Trigger-Mode").
extern const std::array<FileKey<ParameterSet>, 20> kParameterKeys;
// The six teach keys in file order.
extern const std::array<FileKey<TeachVector>, 6> kTeachKeys;

// "PSET0" / "PSET1" and "TEACH-VECTOR-SET0 0" .. "TEACH-VECTOR-SET1 20".
std::string parameterSectionName(int set);
std::string teachSectionName(int set, int row);

// Puts both parameter sets, then SET0's 21 teach vectors, then SET1's.
void writeParameterSections(IniDocument& ini, const SensorConfiguration& config);

// Sets every field whose key is present with an integer value to that value's low 16 bits;
// other fields, and the fields the file does not hold, keep their values. Nothing is brought
// into range here. Returns what could not be taken as it stood: the values cut to 16 bits and
// the lines that set no field.
ParameterFileReport readParameterSections(const IniDocument& ini, SensorConfiguration& config);

FileOutcome saveParameterFile(const std::string& path, const SensorConfiguration& config);

// The file is read whole before any field is set, so a failed load changes nothing.
FileOutcome loadParameterFile(const std::string& path, SensorConfiguration& config);
// The same, with what the text held that could not be taken as it stood in `report`.
FileOutcome loadParameterFile(const std::string& path, SensorConfiguration& config,
                              ParameterFileReport& report);

}  // namespace kavrel
