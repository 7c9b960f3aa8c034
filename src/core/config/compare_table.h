#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/config/configuration_diff.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// Where a configuration can come from, in the order of the comparison's columns.
enum class CompareSource : std::size_t { Panel, SensorRam, SensorEeprom, File };
inline constexpr std::size_t kCompareSourceCount = 4;
inline constexpr std::array<CompareSource, kCompareSourceCount> kCompareSources{
    CompareSource::Panel, CompareSource::SensorRam, CompareSource::SensorEeprom,
    CompareSource::File};

// What one source gave: nothing yet, a failure, or both sets with the fields it held (a file may
// lack keys; the panel and the sensor hold every field).
struct SourceContent {
    enum class State { NotRead, Failed, Present };
    State state = State::NotRead;
    SensorConfiguration config{};
    ParameterFileCoverage held = ParameterFileCoverage::complete();
    std::string failure;
};

// Up to four configurations side by side. A source that failed shows nothing, so old values are
// never taken for current ones.
class CompareSources {
  public:
    void setPresent(CompareSource source, const SensorConfiguration& config,
                    const ParameterFileCoverage& held = ParameterFileCoverage::complete());
    void setFailed(CompareSource source, std::string why);
    const SourceContent& content(CompareSource source) const;
    bool present(CompareSource source) const;

    // The file column carries the name of the chosen file.
    void setFileName(std::string name) { fileName_ = std::move(name); }
    // "Panel", "Sensor RAM", "Sensor EEPROM", "File <name>" ("File" before one was chosen).
    std::string title(CompareSource source) const;
    // The title, with "(not read)" or "(failed)" on a second line while it shows nothing.
    std::string header(CompareSource source) const;

  private:
    std::array<SourceContent, kCompareSourceCount> sources_{};
    std::string fileName_;
};

inline constexpr const char* kNotInFileText = "not in file";

// One stored field across the sources. A source that shows nothing has an empty cell; a field a
// file lacks reads kNotInFileText and counts as a value of its own.
struct CompareRow {
    std::string field;  // "Power", "Teach row 1: Amplitude" (rows counted from 1 as on screen)
    int teachRow = -1;  // -1 for a parameter
    std::array<std::string, kCompareSourceCount> cells{};
    // Two of the sources that show something disagree.
    bool differs = false;
};

struct CompareTable {
    std::vector<CompareRow> rows;
    std::size_t differingRows() const;
};

// One set's rows: the fields a parameter file stores, the parameter keys first, then each teach
// row's keys, in file order.
CompareTable buildCompareTable(const CompareSources& sources, int set);

// Both sets of a present source into `records`: the sensor's and the panel's whole, a file's held
// fields only, as loading the file does. False, with nothing changed, for a source without sets.
bool takeSource(const CompareSources& sources, CompareSource source, SensorConfiguration& records);

// Whether a file held any section a parameter file writes.
bool holdsAnyParameterSection(const ParameterFileCoverage& held);

}  // namespace kavrel
