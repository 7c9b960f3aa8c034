/*
 * Puts up to four configurations side by side, field by field, and copies a chosen one back into
 * working records. CompareSources keeps one state per source; buildCompareTable reads the present
 * ones through addRows, once for the parameters and once per teach row. What a source holds
 * decides both whether a cell shows a value and which fields takeSource copies from a file.
 */
#include "core/config/compare_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace kavrel {

namespace {

// The enum's values 0 to 3 are the positions in both the source array and a row's cells, so the
// enum order and the column order must stay the same.
std::size_t indexOf(CompareSource source) {
    return static_cast<std::size_t>(source);
}

// One row per key: each present source's value, none where a file lacks the key.
template <typename Record, std::size_t N, typename RecordOf, typename Holds>
void addRows(const CompareSources& sources, const std::array<FileKey<Record>, N>& keys,
             const std::string& prefix, int teachRow, RecordOf recordOf, Holds holds,
             CompareTable& table) {
    for (std::size_t k = 0; k < N; ++k) {
        CompareRow row{prefix + std::string(keys[k].key), teachRow, {}, false};
        bool seenOne = false;
        std::optional<std::uint16_t> first;
        for (CompareSource source : kCompareSources) {
            const SourceContent& content = sources.content(source);
            // A source that is not read or has failed keeps an empty cell and takes no part in the
            // comparison.
            if (content.state != SourceContent::State::Present) continue;
            std::optional<std::uint16_t> value;
            if (holds(content.held, k)) value = recordOf(content.config).*(keys[k].field);
            row.cells[indexOf(source)] = value ? std::to_string(*value) : kNotInFileText;
            // Comparing with the first present source is enough, since any two that disagree
            // cannot both equal it: 5, 5, 7 differs at the third. An empty optional is unequal to
            // every number, so a key the file lacks also marks the row. seenOne keeps the first
            // source from being compared with the still empty `first`.
            if (seenOne && value != first) row.differs = true;
            if (!seenOne) first = value;
            seenOne = true;
        }
        table.rows.push_back(std::move(row));
    }
}

// Fields whose bit is clear keep the value already in `into`.
template <typename Record, std::size_t N>
void copyHeld(const Record& from, const std::bitset<N>& held,
              const std::array<FileKey<Record>, N>& keys, Record& into) {
    for (std::size_t k = 0; k < N; ++k)
        if (held[k]) into.*(keys[k].field) = from.*(keys[k].field);
}

}  // namespace

void CompareSources::setPresent(CompareSource source, const SensorConfiguration& config,
                                const ParameterFileCoverage& held) {
    // Replaces the whole entry, so the failure text of an earlier attempt goes too.
    sources_[indexOf(source)] = {SourceContent::State::Present, config, held, {}};
}

void CompareSources::setFailed(CompareSource source, std::string why) {
    // Starts from a fresh entry so that the configuration of an earlier successful read is dropped
    // with the old state.
    SourceContent failed;
    failed.state = SourceContent::State::Failed;
    failed.failure = std::move(why);
    sources_[indexOf(source)] = std::move(failed);
}

const SourceContent& CompareSources::content(CompareSource source) const {
    return sources_[indexOf(source)];
}

bool CompareSources::present(CompareSource source) const {
    return content(source).state == SourceContent::State::Present;
}

std::string CompareSources::title(CompareSource source) const {
    switch (source) {
        case CompareSource::Panel:
            return "Panel";
        case CompareSource::SensorRam:
            return "Sensor RAM";
        case CompareSource::SensorEeprom:
            return "Sensor EEPROM";
        case CompareSource::File:
            break;
    }
    return fileName_.empty() ? "File" : "File " + fileName_;
}

std::string CompareSources::header(CompareSource source) const {
    switch (content(source).state) {
        case SourceContent::State::NotRead:
            return title(source) + "\n(not read)";
        case SourceContent::State::Failed:
            return title(source) + "\n(failed)";
        case SourceContent::State::Present:
            break;
    }
    return title(source);
}

std::size_t CompareTable::differingRows() const {
    return static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const CompareRow& r) { return r.differs; }));
}

CompareTable buildCompareTable(const CompareSources& sources, int set) {
    CompareTable table;
    // One row per parameter key plus one per teach key in each teach row. The rows are built even
    // when no source is present; their cells are then empty.
    table.rows.reserve(kParameterKeyCount + static_cast<std::size_t>(kTeachRows) * kTeachKeyCount);
    const auto setIndex = static_cast<std::size_t>(set);
    // The two lambdas give addRows the record to read and the held bit for a key, so the same loop
    // serves parameters and teach rows. A set out of range throws from at() as soon as a present
    // source is looked up.
    addRows(
        sources, kParameterKeys, "", -1,
        [set](const SensorConfiguration& c) -> const ParameterSet& { return c.paramSet(set); },
        [setIndex](const ParameterFileCoverage& held, std::size_t k) {
            return held.parameterKeys.at(setIndex)[k];
        },
        table);
    for (int row = 0; row < kTeachRows; ++row) {
        const auto rowIndex = static_cast<std::size_t>(row);
        addRows(
            sources, kTeachKeys, "Teach row " + std::to_string(row + 1) + ": ", row,
            [set, rowIndex](const SensorConfiguration& c) -> const TeachVector& {
                return c.teachTable(set).rows.at(rowIndex);
            },
            [setIndex, rowIndex](const ParameterFileCoverage& held, std::size_t k) {
                return held.teachKeys.at(setIndex).at(rowIndex)[k];
            },
            table);
    }
    return table;
}

bool takeSource(const CompareSources& sources, CompareSource source, SensorConfiguration& records) {
    if (!sources.present(source)) return false;
    const SourceContent& content = sources.content(source);
    // Panel and sensor configurations replace the records whole, including fields that have no
    // file key.
    if (source != CompareSource::File) {
        records = content.config;
        return true;
    }
    // A file changes only the fields it held: if it lacks a key, the records keep their current
    // value for it, not the one in content.config.
    for (int set = 0; set < kSetCount; ++set) {
        const auto s = static_cast<std::size_t>(set);
        copyHeld(content.config.paramSet(set), content.held.parameterKeys[s], kParameterKeys,
                 records.paramSet(set));
        for (std::size_t row = 0; row < static_cast<std::size_t>(kTeachRows); ++row)
            copyHeld(content.config.teachTable(set).rows[row], content.held.teachKeys[s][row],
                     kTeachKeys, records.teachTable(set).rows[row]);
    }
    return true;
}

// Goes by the section flags, not the keys, so a section without a single usable key still counts.
bool holdsAnyParameterSection(const ParameterFileCoverage& held) {
    return std::ranges::any_of(held.parameterSection, [](bool b) { return b; }) ||
           std::ranges::any_of(held.teachSection, [](const auto& rows) {
               return std::ranges::any_of(rows, [](bool b) { return b; });
           });
}

}  // namespace kavrel
