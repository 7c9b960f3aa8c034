#include "core/config/column_layout.h"

#include <algorithm>
#include <initializer_list>

namespace kavrel {
namespace {

constexpr int kToleranceColumn = 7;
constexpr int kGroupColumn = 9;
constexpr std::uint16_t kEvalMinDist = 2;
constexpr std::uint16_t kHighestCalcMode = 16;

// Per calculation mode: the columns left editable, and whether the exposure band graph applies.
struct ModeColumns {
    std::array<bool, kTeachDataColumns> used;
    bool exposureGraph;
};

constexpr ModeColumns columnsOf(std::initializer_list<int> columns, bool exposureGraph) {
    ModeColumns mode{{}, exposureGraph};
    for (const int column : columns) mode.used[static_cast<std::size_t>(column - 1)] = true;
    return mode;
}

// Exposure tolerance (column 8) only exists in the 2D modes with "+ EXPT"; the 3D modes with
// EXPT compare the exposure time without its own tolerance.
constexpr std::array<ModeColumns, kHighestCalcMode + 1> kModeColumns = {
    columnsOf({1, 7}, false),          //  0 FREQ
    columnsOf({2, 7}, false),          //  1 AMPL
    columnsOf({3, 7}, false),          //  2 AREA
    columnsOf({4, 7}, false),          //  3 VLEN
    columnsOf({5, 7}, false),          //  4 DMMV
    columnsOf({1, 2, 6, 7, 8}, true),  //  5 FREQ/AMPL + EXPT
    columnsOf({1, 3, 6, 7, 8}, true),  //  6 FREQ/AREA + EXPT
    columnsOf({1, 4, 6, 7, 8}, true),  //  7 FREQ/VLEN + EXPT
    columnsOf({2, 4, 6, 7, 8}, true),  //  8 VLEN/AMPL + EXPT
    columnsOf({3, 4, 6, 7, 8}, true),  //  9 VLEN/AREA + EXPT
    columnsOf({4, 5, 6, 7, 8}, true),  // 10 VLEN/DMMV + EXPT
    columnsOf({1, 2, 3, 7}, false),    // 11 FREQ/AREA/AMPL
    columnsOf({1, 2, 4, 7}, false),    // 12 FREQ/VLEN/AMPL
    columnsOf({2, 4, 6, 7}, false),    // 13 VLEN/AMPL/EXPT
    columnsOf({3, 4, 6, 7}, false),    // 14 VLEN/AREA/EXPT
    columnsOf({2, 3, 4, 7}, false),    // 15 VLEN/AREA/AMPL
    columnsOf({4, 5, 6, 7}, false),    // 16 VLEN/DMMV/EXPT
};

}  // namespace

std::optional<std::array<bool, kTeachDataColumns>> columnsUsedByMode(std::uint16_t calcMode) {
    if (calcMode > kHighestCalcMode) return std::nullopt;
    return kModeColumns[calcMode].used;
}

ColumnLayout applyColumnLayout(std::uint16_t calcMode, std::uint16_t evalMode, int vectorNumber,
                               std::uint16_t structureGroup) {
    const int n = std::clamp(vectorNumber, 0, kTeachRows);
    ColumnLayout layout;
    for (auto& row : layout.dimmed) row.fill(true);

    for (int r = 0; r < n; ++r) {
        auto& row = layout.dimmed[static_cast<std::size_t>(r)];
        row.fill(false);
        // A mode the table does not know leaves the rows open rather than guessing its columns.
        if (calcMode <= kHighestCalcMode) {
            const auto& used = kModeColumns[calcMode].used;
            for (std::size_t c = 0; c < row.size(); ++c) row[c] = !used[c];
        }
        row[kToleranceColumn - 1] = evalMode == kEvalMinDist;
        if (structureGroup == 1) row[kGroupColumn - 1] = false;
    }
    if (calcMode <= kHighestCalcMode)
        layout.exposureGraphEnabled = kModeColumns[calcMode].exposureGraph;
    return layout;
}

}  // namespace kavrel
