#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/column_layout.h"
#include "core/config/parameter_set.h"
#include "core/config/row_colour.h"

namespace kavrel {

// The data cells of TABLEteach as the table shows them: cells[row - 1][column - 1]. Columns 6
// and 8 (exposure time and its tolerance) are milliseconds with two decimals, the others whole
// numbers.
using TeachRowCells = std::array<double, kTeachDataColumns>;
using TeachTableCells = std::array<TeachRowCells, kTeachRows>;

// The teach table's column titles as its header shows them (index column - 1); messages about a
// cell name its column by this title.
inline constexpr const char* kTeachColumnTitles[kLegendColumn] = {
    "FREQ", "AMPL", "AREA", "VLEN", "DMMV", "EXPT", "TOL", "E-TOL", "GRP", ""};

bool isDecimalColumn(int column);
// Largest value a cell of this column can hold: 65535, or 655.35 ms for the decimal columns.
double cellMaximum(int column);

double cellFromField(std::uint16_t word, int column);
// Decimal columns are scaled to hundredths and truncated; all columns keep the low 16 bits.
std::uint16_t fieldFromCell(double cell, int column);

TeachRowCells cellsFromVector(const TeachVector& vector);
TeachVector vectorFromCells(const TeachRowCells& cells);
TeachTableCells cellsFromTable(const TeachTable& table);
// All 21 rows x 9 columns, dimmed cells included.
void collectTableCells(const TeachTableCells& cells, TeachTable& table);

// A value typed for a cell. Accepted: `value` holds it. Unreadable text: neither value nor hint
// (nothing changes and nothing is said). A number the column's field cannot hold (negative, or
// above cellMaximum) is refused with a hint for the status line instead of being wrapped.
struct CellInput {
    std::optional<double> value;
    std::string hint;
};
CellInput parseCellInput(std::string_view text, int column);

// Row values written by Clear (one row or the whole table).
TeachRowCells clearDefaults();
// Values written by "Reset selection ..."; the DMMV column (5) keeps what it holds.
std::array<std::optional<double>, kTeachDataColumns> resetSelectionDefaults();

// The user moved NUMrow to index r: row r + 1 is the only bold row and currentRow follows; the
// window then draws that row's exposure band from the record (uncollected cell edits do not move
// it), with the evaluation display's taughtExposureBand.
struct RowSelection {
    std::uint16_t currentRow = 0;
    int markedRow = 1;
};
RowSelection rowSelected(int numRow);

// Teach (ButtonTeach commit). With no loop running, TeachSpectrum(teachRow, currentSet) runs at
// once, teachRequest is cleared and both teach-vector drawings are redone; while a loop runs,
// teachRequest is raised and the loop teaches currentRow. Then NUMrow and the marker move.
struct TeachCommit {
    std::uint16_t currentRow = 0;
    bool exchangeNow = false;
    int teachRow = 0;
    int numRow = 0;
    int markedRow = 1;
};
TeachCommit teachCommit(int numRow, bool autoIncrement, bool loopRunning,
                        std::uint16_t storedMaxVectorNo);

// Clear of one row (BINSWclearAll 0): row clearedRow gets clearDefaults(), NUMrow and the marker
// move, and then, with no loop running, ResetSpectra(currentRow, currentSet) runs at once and
// resetRequest is cleared; while a loop runs, resetRequest is raised.
struct ClearRowCommit {
    std::uint16_t currentRow = 0;
    int clearedRow = 1;
    int numRow = 0;
    int markedRow = 1;
    bool exchangeNow = false;
};
ClearRowCommit clearRowCommit(int numRow, bool autoIncrement, bool loopRunning);

// Clear of the whole table, asked first with a yes/no confirm popup. On yes all rows get
// clearDefaults(), NUMrow becomes 0 with the marker on row 1 (currentRow stays), and then, with no
// loop running, ResetSpectra(resetArgument, currentSet) resets all five stored spectra of the set
// and resetRequest is cleared; while a loop runs, resetRequest is raised and the loop resets
// currentRow, as it serves every reset request.
inline constexpr std::string_view kClearTableTitle = "ATTENTION!";
inline constexpr std::string_view kClearTableQuestion = "Do you really want to reset the table?";
struct ClearTableCommit {
    int numRow = 0;
    int markedRow = 1;
    bool exchangeNow = false;
    int resetArgument = 0;
};
ClearTableCommit clearTableCommit(std::uint16_t currentSet, std::uint16_t maxVecGroup,
                                  bool loopRunning);

// A rectangle of table cells as the table reports its selection (rows and columns from 1).
struct TableSelection {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    friend bool operator==(const TableSelection&, const TableSelection&) = default;
};
// The selection the context-menu items act on: cut to its left column (the table's selection is
// set to it). Empty when nothing is selected.
std::optional<TableSelection> cutSelection(const TableSelection& selection);

struct CellWrite {
    int row = 0;
    int column = 0;
    double value = 0.0;

    friend bool operator==(const CellWrite&, const CellWrite&) = default;
};

// "Set selection to ...": the prompt, then the value written into every selected row of the
// column (a selection in the legend column writes the group column). Dimmed cells are written
// too. An empty or unreadable answer writes nothing; a refused value writes nothing and brings
// the hint.
inline constexpr std::string_view kValuePromptTitle = "VALUE!";
inline constexpr std::string_view kValuePromptText = "Insert a cell value!";
inline constexpr std::size_t kValuePromptMaxLength = 19;
struct SelectionWrites {
    std::vector<CellWrite> writes;
    std::string hint;
};
SelectionWrites setSelectionTo(const TableSelection& cut, std::string_view answer);

// "Reset selection ...": each selected cell gets its reset default; the DMMV and legend columns
// are left as they are.
std::vector<CellWrite> resetSelection(const TableSelection& cut);

// A click on row label `row` (a click on a column header, row 0, gives nothing). With the loop
// idle FetchStoredSpectrum(row - 1) runs first; while a loop runs, or after one ended by a
// time-out, the fetch is skipped, so no order interleaves with the loop's exchange and the
// graphs show the copy fetched last. Then the
// spectrum page is selected if a later page was active, both spectrum graphs are cleared, the
// row's stored spectrum (rows 1..5) or zeros are put into sensorSpectrum and plotted in
// kStoredSpectrumColour, and NUMrow and the marker move to the row (currentRow stays).
inline constexpr Rgb kStoredSpectrumColour = 0x008000;
inline constexpr int kStoredSpectraPerSet = 5;
struct RowLabelClick {
    std::optional<int> fetchRow;
    bool selectSpectrumPage = false;
    std::optional<std::size_t> storedSlot;  // slot of storedSpectra; empty: zeros
    int numRow = 0;
    int markedRow = 1;
};
std::optional<RowLabelClick> rowLabelClick(int row, std::uint16_t currentSet, bool loopIdle,
                                           int activeDisplayPage);

// Fills the first 128 values of sensorSpectrum from the chosen stored spectrum, or with zeros.
void loadRowSpectrum(std::optional<std::size_t> storedSlot,
                     const std::array<std::array<std::int16_t, 128>, 10>& storedSpectra,
                     std::array<std::int16_t, 256>& sensorSpectrum);

}  // namespace kavrel
