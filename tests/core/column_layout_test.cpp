/*
 * Checks which teach table columns can be edited for a calculation mode, an evaluation mode, a
 * vector number and the group switch, passed in that order. The mode picks the feature columns,
 * evaluation mode 2 closes the tolerance column, the group switch opens column 9, and rows past
 * the vector number are closed altogether. The tests change these inputs a few at a time and
 * compare sets of open columns.
 */
#include "core/config/column_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kavrel {
namespace {

// Rows and columns count from 1 here, and a row that is dimmed throughout gives an empty set.
std::set<int> editableColumns(const ColumnLayout& layout, int row) {
    std::set<int> columns;
    for (int c = 1; c <= kTeachDataColumns; ++c)
        if (!layout.isDimmed(row, c)) columns.insert(c);
    return columns;
}

struct ModeCase {
    std::uint16_t calcMode;
    std::set<int> editable;
    bool exposureGraph;
};

// Evaluation mode 0 and group off: the columns each mode leaves editable.
TEST(ColumnLayout, EachModeOpensItsFeatureColumnsInEveryActiveRow) {
    const std::vector<ModeCase> cases = {
        {0, {1, 7}, false},         {1, {2, 7}, false},          {2, {3, 7}, false},
        {3, {4, 7}, false},         {4, {5, 7}, false},          {5, {1, 2, 6, 7, 8}, true},
        {6, {1, 3, 6, 7, 8}, true}, {7, {1, 4, 6, 7, 8}, true},  {8, {2, 4, 6, 7, 8}, true},
        {9, {3, 4, 6, 7, 8}, true}, {10, {4, 5, 6, 7, 8}, true}, {11, {1, 2, 3, 7}, false},
        {12, {1, 2, 4, 7}, false},  {13, {2, 4, 6, 7}, false},   {14, {3, 4, 6, 7}, false},
        {15, {2, 3, 4, 7}, false},  {16, {4, 5, 6, 7}, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.calcMode);
        // The vector number 21 makes each row active, so the mode alone decides what is open.
        const ColumnLayout layout = applyColumnLayout(c.calcMode, 0, 21, 0);
        for (int row = 1; row <= kTeachRows; ++row)
            EXPECT_EQ(editableColumns(layout, row), c.editable);
        EXPECT_EQ(layout.exposureGraphEnabled, c.exposureGraph);
    }
}

TEST(ColumnLayout, RowsBeyondTheVectorNumberStayDimmed) {
    const ColumnLayout layout = applyColumnLayout(5, 1, 4, 1);
    // Mode 5 opens 1, 2, 6, 7 and 8 as in the table above, and the group switch adds 9.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(editableColumns(layout, row), (std::set{1, 2, 6, 7, 8, 9}));
    for (int row = 5; row <= kTeachRows; ++row)
        EXPECT_TRUE(editableColumns(layout, row).empty()) << row;
}

TEST(ColumnLayout, MinDistHasNoToleranceColumn) {
    const ColumnLayout layout = applyColumnLayout(7, 2, 21, 0);
    // Under evaluation mode 0 the same mode also opens column 7; evaluation mode 2 takes just that
    // one away.
    EXPECT_EQ(editableColumns(layout, 1), (std::set{1, 4, 6, 8}));
    EXPECT_EQ(layout.exposureGraphEnabled, true);
}

TEST(ColumnLayout, GroupColumnOpensOnlyInActiveRowsWithGroupsOn) {
    for (std::uint16_t mode = 0; mode <= 16; ++mode) {
        SCOPED_TRACE(mode);
        const ColumnLayout on = applyColumnLayout(mode, 1, 6, 1);
        const ColumnLayout off = applyColumnLayout(mode, 1, 6, 0);
        for (int row = 1; row <= kTeachRows; ++row) {
            EXPECT_EQ(on.isDimmed(row, 9), row > 6) << row;
            EXPECT_TRUE(off.isDimmed(row, 9)) << row;
        }
    }
}

TEST(ColumnLayout, VectorNumberZeroDimsEveryDataCell) {
    const ColumnLayout layout = applyColumnLayout(5, 0, 0, 1);
    for (int row = 1; row <= kTeachRows; ++row)
        EXPECT_TRUE(editableColumns(layout, row).empty()) << row;
    // The exposure graph follows the mode and not the number of active rows.
    EXPECT_EQ(layout.exposureGraphEnabled, true);
}

TEST(ColumnLayout, VectorNumberIsClampedToTheTable) {
    // 40 is cut to 21 and -3 is raised to 0.
    EXPECT_EQ(applyColumnLayout(0, 0, 40, 0).dimmed, applyColumnLayout(0, 0, 21, 0).dimmed);
    EXPECT_EQ(applyColumnLayout(0, 0, -3, 0).dimmed, applyColumnLayout(0, 0, 0, 0).dimmed);
}

TEST(ColumnLayout, UnknownModeSkipsOnlyTheModeStep) {
    const ColumnLayout minDist = applyColumnLayout(17, 2, 3, 0);
    // No mode narrows the columns, so 1 to 6 and 8 stay open, and so does 9 although groups are
    // off. Column 7 is still closed by evaluation mode 2, and row 4 by the vector number 3.
    EXPECT_EQ(editableColumns(minDist, 3), (std::set{1, 2, 3, 4, 5, 6, 8, 9}));
    EXPECT_TRUE(editableColumns(minDist, 4).empty());
    // The flag is left empty rather than false, so a caller can tell "no decision" from "off".
    EXPECT_FALSE(minDist.exposureGraphEnabled.has_value());
    EXPECT_FALSE(columnsUsedByMode(17).has_value());
}

}  // namespace
}  // namespace kavrel
