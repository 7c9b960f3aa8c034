#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/config/parameter_set.h"

namespace kavrel {

// Teach table columns 1..9 hold the nine TeachVector words; column 10 is the row's legend colour.
inline constexpr int kTeachDataColumns = 9;
inline constexpr int kLegendColumn = 10;

// Which data cells of the teach table can be edited, as decided from the calculation mode, the
// evaluation mode, the vector number and the structure group. Every data cell of rows 1..21 is
// decided, so the window applies the whole grid; the legend column is not part of it.
struct ColumnLayout {
    // dimmed[row - 1][column - 1]
    std::array<std::array<bool, kTeachDataColumns>, kTeachRows> dimmed{};
    // GRAPHexposure enabled (true) or dimmed (false); empty for a calculation mode outside the
    // known ones, which leaves the graph as it is.
    std::optional<bool> exposureGraphEnabled;

    bool isDimmed(int row, int column) const { return dimmed.at(row - 1).at(column - 1); }
};

// Dimmed state of the legend column per row; an empty entry leaves that row as it is.
using LegendColumn = std::array<std::optional<bool>, kTeachRows>;

// Columns 1..9 that a calculation mode compares (index column - 1); the tolerance (7) belongs to
// every known mode. Empty for a mode above 16.
std::optional<std::array<bool, kTeachDataColumns>> columnsUsedByMode(std::uint16_t calcMode);

// The teach table's editable cells for vector number `vectorNumber` (clamped into 0..21): rows
// beyond it stay dimmed, the mode's unused columns are dimmed, the tolerance column follows the
// evaluation mode ("MIN DIST" has none) and the group column opens only with structure groups on.
ColumnLayout applyColumnLayout(std::uint16_t calcMode, std::uint16_t evalMode, int vectorNumber,
                               std::uint16_t structureGroup);

}  // namespace kavrel
