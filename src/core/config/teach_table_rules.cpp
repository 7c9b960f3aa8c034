/*
 * Holds the teach table's rules apart from the window: conversion between 16-bit words and cell
 * values, checks on typed input, and the outcome of each table action. Typed text passes through
 * parseCellInput, becomes cell writes, and reaches the record only when collectTableCells converts
 * the cells back. The commit functions change nothing themselves; they return the rows to select
 * and mark and whether the exchange with the sensor runs now or is left to the loop. Row indices
 * count from 0 and screen rows from 1, so most results carry both.
 */
#include "core/config/teach_table_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/config/units.h"

namespace kavrel {
namespace {

constexpr double kWordMaximum = 65535.0;
constexpr double kHundredths = 100.0;
constexpr int kGroupColumn = 9;

// Band and cursor stay inside GRAPHexposure's 0..50 ms range.

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole text as one number, or nothing.
std::optional<double> numberIn(std::string_view text) {
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Text left over after the number, as in "12abc", makes the whole input unreadable.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::string refusal(int column) {
    // The clamp keeps the title lookup inside the data columns whatever column is passed.
    const std::string title = kTeachColumnTitles[std::clamp(column, 1, kTeachDataColumns) - 1];
    if (isDecimalColumn(column)) return "Value refused: " + title + " holds 0.00 to 655.35 ms.";
    return "Value refused: " + title + " holds whole numbers 0 to 65535.";
}

// Wraps to 0 after the last row: with 3 rows, row 2 leads to 0. The lower limit of 1 avoids a
// division by zero.
int nextRow(int row, int rowCount) {
    return (row + 1) % std::max(rowCount, 1);
}

}  // namespace

bool isDecimalColumn(int column) {
    return column == 6 || column == 8;
}

double cellMaximum(int column) {
    return isDecimalColumn(column) ? kWordMaximum / kHundredths : kWordMaximum;
}

double cellFromField(std::uint16_t word, int column) {
    return isDecimalColumn(column) ? units::teachExposureMsFromField(word) : word;
}

std::uint16_t fieldFromCell(double cell, int column) {
    // Converting NaN or infinity to an integer is undefined, so such cells become 0 before any
    // cast.
    if (!std::isfinite(cell)) return 0;
    if (isDecimalColumn(column)) return units::teachExposureFieldFromMs(cell);
    return units::low16(static_cast<long long>(std::trunc(cell)));
}

TeachRowCells cellsFromVector(const TeachVector& v) {
    // The order here fixes the column numbers: exposureTime must stay sixth and exposureTolerance
    // eighth, because isDecimalColumn picks the scaling by number.
    const std::array<std::uint16_t, kTeachDataColumns> words = {
        v.frequency,    v.amplitude, v.areaRatio,         v.vlen, v.dmmv,
        v.exposureTime, v.tolerance, v.exposureTolerance, v.group};
    TeachRowCells cells{};
    for (int column = 1; column <= kTeachDataColumns; ++column)
        cells[static_cast<std::size_t>(column - 1)] =
            cellFromField(words[static_cast<std::size_t>(column - 1)], column);
    return cells;
}

TeachVector vectorFromCells(const TeachRowCells& cells) {
    const auto word = [&cells](int column) {
        return fieldFromCell(cells[static_cast<std::size_t>(column - 1)], column);
    };
    // The values fill TeachVector in its declaration order, so reordering its fields would move
    // cells into other words without a compile error.
    return {word(1), word(2), word(3), word(4), word(5), word(6), word(7), word(8), word(9)};
}

TeachTableCells cellsFromTable(const TeachTable& table) {
    TeachTableCells cells{};
    for (std::size_t r = 0; r < cells.size(); ++r) cells[r] = cellsFromVector(table.rows[r]);
    return cells;
}

void collectTableCells(const TeachTableCells& cells, TeachTable& table) {
    for (std::size_t r = 0; r < cells.size(); ++r) table.rows[r] = vectorFromCells(cells[r]);
}

CellInput parseCellInput(std::string_view text, int column) {
    const auto number = numberIn(trimmed(text));
    if (!number) return {};
    // A number the 16-bit field cannot hold, or a fraction in a whole-number column, is refused
    // rather than wrapped or cut into a different value.
    const double scale = isDecimalColumn(column) ? kHundredths : 1.0;
    // In a decimal column 655.35 becomes 65535 and fits, while 655.36 becomes 65536 and is
    // refused.
    const double scaled = *number * scale;
    // The margin is the one units::scaledField adds before it truncates.
    const bool fits = std::isfinite(scaled) && *number >= 0.0 &&
                      scaled + 1e-7 < kWordMaximum + 1.0 &&
                      (isDecimalColumn(column) || std::trunc(*number) == *number);
    if (!fits) return {std::nullopt, refusal(column)};
    // Adding 0.0 turns a typed "-0", which passes the check above, into plain zero.
    return {*number + 0.0, {}};
}

TeachRowCells clearDefaults() {
    return {1, 1, 1, 1, 1, 1.00, 40, 0.50, 0};
}

std::array<std::optional<double>, kTeachDataColumns> resetSelectionDefaults() {
    // Unlike clearDefaults, this sets the group to 1, and the empty fifth entry makes
    // resetSelection skip that column.
    return {1, 1, 1, 1, std::nullopt, 1.00, 40, 0.50, 1};
}

RowSelection rowSelected(int numRow) {
    // An index of 25 selects index 20 and marks row 21.
    const int r = std::clamp(numRow, 0, kTeachRows - 1);
    return {static_cast<std::uint16_t>(r), r + 1};
}

TeachCommit teachCommit(int numRow, bool autoIncrement, bool loopRunning,
                        std::uint16_t storedMaxVectorNo) {
    TeachCommit commit;
    // currentRow keeps the row being taught even when numRow moves on, so a running loop still
    // teaches the right one.
    commit.currentRow = static_cast<std::uint16_t>(numRow);
    commit.exchangeNow = !loopRunning;
    commit.teachRow = numRow;
    // Teaching walks through the active vectors only; a stored vector number of 0 counts as 1.
    commit.numRow = autoIncrement ? nextRow(numRow, storedMaxVectorNo) : numRow;
    commit.markedRow = commit.numRow + 1;
    return commit;
}

ClearRowCommit clearRowCommit(int numRow, bool autoIncrement, bool loopRunning) {
    ClearRowCommit commit;
    commit.currentRow = static_cast<std::uint16_t>(numRow);
    commit.clearedRow = numRow + 1;
    // Clearing walks through the whole table, whatever the vector number.
    commit.numRow = autoIncrement ? nextRow(numRow, kTeachRows) : numRow;
    commit.markedRow = commit.numRow + 1;
    commit.exchangeNow = !loopRunning;
    return commit;
}

ClearTableCommit clearTableCommit(std::uint16_t currentSet, std::uint16_t maxVecGroup,
                                  bool loopRunning) {
    ClearTableCommit commit;
    commit.exchangeNow = !loopRunning;
    // With maxVecGroup 4 the argument is 5 for set 0 and 10 for the other set.
    commit.resetArgument = currentSet == 0 ? maxVecGroup + 1 : 2 * maxVecGroup + 2;
    return commit;
}

std::optional<TableSelection> cutSelection(const TableSelection& selection) {
    if (selection.top < 1 || selection.left < 1) return std::nullopt;
    TableSelection cut = selection;
    // Only the width is cut, so the selected rows stay as they were; a width of 0 stays 0.
    cut.width = std::min(cut.width, 1);
    return cut;
}

SelectionWrites setSelectionTo(const TableSelection& cut, std::string_view answer) {
    SelectionWrites result;
    if (trimmed(answer).empty()) return result;
    const int column = std::min(cut.left, kGroupColumn);
    const CellInput input = parseCellInput(answer, column);
    // Unreadable text leaves the hint empty, so the caller can tell it from a refused number.
    if (!input.value) {
        result.hint = input.hint;
        return result;
    }
    // A selection from row 20 with height 5 would reach row 24, so it stops at 21.
    const int last = std::min(cut.top + cut.height - 1, kTeachRows);
    for (int row = cut.top; row <= last; ++row)
        result.writes.push_back({row, column, *input.value});
    return result;
}

std::vector<CellWrite> resetSelection(const TableSelection& cut) {
    std::vector<CellWrite> writes;
    // This test also keeps the array index below within the nine defaults.
    if (cut.left > kTeachDataColumns) return writes;
    const auto value = resetSelectionDefaults()[static_cast<std::size_t>(cut.left - 1)];
    if (!value) return writes;
    const int last = std::min(cut.top + cut.height - 1, kTeachRows);
    for (int row = cut.top; row <= last; ++row) writes.push_back({row, cut.left, *value});
    return writes;
}

std::optional<RowLabelClick> rowLabelClick(int row, std::uint16_t currentSet, bool loopIdle,
                                           int activeDisplayPage) {
    if (row < 1 || row > kTeachRows) return std::nullopt;
    constexpr int kSpectrumPage = 1;
    RowLabelClick click;
    // fetchRow stays empty unless the loop is idle, which tells the caller to skip the fetch.
    if (loopIdle) click.fetchRow = row - 1;
    click.selectSpectrumPage = activeDisplayPage > kSpectrumPage;
    // Slots run through set 0 first: row 3 of set 1 gives 1 * 5 + 3 - 1 = 7. Rows above 5 leave
    // the slot empty, and loadRowSpectrum then writes zeros.
    if (row <= kStoredSpectraPerSet)
        click.storedSlot = static_cast<std::size_t>(currentSet * kStoredSpectraPerSet + row - 1);
    click.numRow = row - 1;
    click.markedRow = row;
    return click;
}

void loadRowSpectrum(std::optional<std::size_t> storedSlot,
                     const std::array<std::array<std::int16_t, 128>, 10>& storedSpectra,
                     std::array<std::int16_t, 256>& sensorSpectrum) {
    const auto first = sensorSpectrum.begin();
    // A slot beyond the ten stored spectra is treated like an empty one. Both branches write
    // exactly 128 values, so the upper half of sensorSpectrum keeps its contents.
    if (storedSlot && *storedSlot < storedSpectra.size()) {
        std::copy(storedSpectra[*storedSlot].begin(), storedSpectra[*storedSlot].end(), first);
    } else {
        std::fill(first, first + 128, std::int16_t{0});
    }
}

}  // namespace kavrel
