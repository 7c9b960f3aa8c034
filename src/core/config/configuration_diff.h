#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/config/parameter_file.h"
#include "core/config/parameter_set.h"
#include "core/ini/ini_document.h"
#include "core/ini/ini_file.h"

namespace kavrel {

inline constexpr std::size_t kParameterKeyCount = std::tuple_size_v<decltype(kParameterKeys)>;
inline constexpr std::size_t kTeachKeyCount = std::tuple_size_v<decltype(kTeachKeys)>;

// Which sections and keys a parameter file held. A key counts as held when loading the file
// would take its value: present with an integer value.
struct ParameterFileCoverage {
    std::array<bool, kSetCount> parameterSection{};
    std::array<std::bitset<kParameterKeyCount>, kSetCount> parameterKeys{};
    std::array<std::array<bool, kTeachRows>, kSetCount> teachSection{};
    std::array<std::array<std::bitset<kTeachKeyCount>, kTeachRows>, kSetCount> teachKeys{};

    // Every section with every key, as a configuration in memory holds them.
    static ParameterFileCoverage complete();
};

ParameterFileCoverage coverageOf(const IniDocument& ini);

// One stored field that differs; a side without a value is a file that lacks the key.
struct FieldDifference {
    std::string_view key;
    std::optional<std::uint16_t> first;
    std::optional<std::uint16_t> second;
};

struct ParameterDifference {
    int set = 0;
    FieldDifference field;
};

// One teach row with every key in which it differs.
struct TeachRowDifference {
    int set = 0;
    int row = 0;
    std::vector<FieldDifference> fields;
};

// A section that only one of the two holds; its fields are not compared.
struct SectionDifference {
    std::string section;
    int set = 0;
    int row = -1;  // the teach row, or -1 for the parameter section
    bool inFirst = false;
};

// The differences between two configurations in what a parameter file stores, in file order.
struct ConfigurationDiff {
    std::vector<SectionDifference> sections;
    std::vector<ParameterDifference> parameters;
    std::vector<TeachRowDifference> teachRows;

    bool empty() const { return sections.empty() && parameters.empty() && teachRows.empty(); }
};

// Compares only the fields a parameter file stores; the other fields (reservedFlag, vlen, ...)
// never show up.
ConfigurationDiff diffConfigurations(const SensorConfiguration& first,
                                     const SensorConfiguration& second);
// Compares what both sides held: a section held by one side only is reported as such, a key
// held by one side only is a difference with one value, and what neither held is left out.
ConfigurationDiff diffConfigurations(const SensorConfiguration& first,
                                     const ParameterFileCoverage& firstCoverage,
                                     const SensorConfiguration& second,
                                     const ParameterFileCoverage& secondCoverage);

// A parameter file read onto the start-up defaults, with what it held and what it held that
// could not be taken as it stood.
struct LoadedParameterFile {
    SensorConfiguration config;
    ParameterFileCoverage coverage;
    ParameterFileReport report;
};
FileOutcome loadParameterFileForDiff(const std::string& path, LoadedParameterFile& loaded);

}  // namespace kavrel
