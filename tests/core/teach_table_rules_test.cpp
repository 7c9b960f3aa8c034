/*
 * Pins the arithmetic that turns teach table cells into stored 16-bit fields and the rules for
 * which rows and cells an operator action touches. Typed text goes through parseCellInput, and
 * accepted values through fieldFromCell and back through cellFromField. The commit, selection and
 * label functions return plain results that the tests compare by value. Two numberings meet here:
 * numRow, currentRow and teachRow count from 0, while markedRow, clearedRow, selections and
 * columns count from 1.
 */
#include "core/config/teach_table_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

TEST(TeachCells, DecimalColumnsAreHundredthsTruncated) {
    // Columns 6 and 8 hold hundredths, so 1.257 gives 125, not 126. In binary, 0.29 x 100 comes
    // out just under 29 and a bare cast would store 28; the expected 29 requires the conversion to
    // absorb that error before it truncates.
    EXPECT_EQ(fieldFromCell(1.257, 6), 125);
    EXPECT_EQ(fieldFromCell(0.29, 8), 29);
    EXPECT_EQ(fieldFromCell(40.9, 7), 40);
    EXPECT_DOUBLE_EQ(cellFromField(125, 6), 1.25);
    EXPECT_DOUBLE_EQ(cellFromField(125, 5), 125.0);

    // The largest field value, 65535, sits in an integer column and in a hundredths column, where
    // it becomes 655.35, so a slip at the upper end breaks the round trip.
    TeachVector odd{1, 65535, 1023, 4, 5, 65535, 7, 1, 9};
    EXPECT_EQ(vectorFromCells(cellsFromVector(odd)), odd);
}

TEST(TeachCells, TypedValuesTheFieldCannotHoldAreRefused) {
    struct Case {
        const char* text;
        int column;
        std::optional<double> value;
        // True where the text reads as a number the column cannot hold. Text that is no number, or
        // empty, is refused with an empty hint.
        bool hint;
    };
    const std::vector<Case> cases = {
        {"12", 3, 12.0, false},
        {" 7 ", 2, 7.0, false},
        {"+8", 1, 8.0, false},
        {"1.25", 6, 1.25, false},
        {"655.35", 8, 655.35, false},
        {"65535", 9, 65535.0, false},
        {"abc", 1, std::nullopt, false},
        {"", 6, std::nullopt, false},
        {"12abc", 4, std::nullopt, false},
        {"-1", 1, std::nullopt, true},
        {"65536", 2, std::nullopt, true},
        {"655.36", 6, std::nullopt, true},
        {"1.5", 3, std::nullopt, true},
        {"-0.01", 8, std::nullopt, true},
        {"inf", 6, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CellInput input = parseCellInput(c.text, c.column);
        EXPECT_EQ(input.value, c.value);
        EXPECT_EQ(!input.hint.empty(), c.hint) << input.hint;
        if (input.value) {
            EXPECT_DOUBLE_EQ(cellFromField(fieldFromCell(*input.value, c.column), c.column),
                             *c.value);
        }
    }
}

TEST(TeachCells, ClearAndResetDefaults) {
    const TeachVector cleared = vectorFromCells(clearDefaults());
    EXPECT_EQ(cleared, (TeachVector{1, 1, 1, 1, 1, 100, 40, 50, 0}));
    const auto reset = resetSelectionDefaults();
    // An empty entry means the column has no reset value; index 4 is column 5, which
    // resetSelection must then leave alone.
    EXPECT_FALSE(reset[4].has_value());
    EXPECT_EQ(reset[8], 1.0);
    EXPECT_EQ(reset[7], 0.5);
}

TEST(TeachRows, TeachAutoIncrementWrapsAtTheVectorNumber) {
    struct Case {
        int row;
        std::uint16_t maxVectorNo;
        bool autoIncrement;
        int next;
    };
    // Row 4 is the last of 5 and goes back to 0. A vector number of 0 must still give row 0, and
    // without auto-increment row 3 stays.
    for (const Case& c : {Case{4, 5, true, 0}, Case{2, 5, true, 3}, Case{0, 1, true, 0},
                          Case{0, 0, true, 0}, Case{3, 5, false, 3}}) {
        const TeachCommit t = teachCommit(c.row, c.autoIncrement, false, c.maxVectorNo);
        EXPECT_EQ(t.numRow, c.next) << c.row << "/" << c.maxVectorNo;
        EXPECT_EQ(t.markedRow, c.next + 1);
        EXPECT_EQ(t.teachRow, c.row);
        EXPECT_EQ(t.currentRow, c.row);
        EXPECT_TRUE(t.exchangeNow);
    }
    EXPECT_FALSE(teachCommit(1, true, true, 5).exchangeNow);
}

TEST(TeachRows, ClearRowWrapsAtTheTableEndAndResetsTheClearedRow) {
    // Index 20 is the last of 21 rows, so the step lands on 0. No vector number is passed: unlike
    // teaching, clearing steps through the whole table.
    const ClearRowCommit c = clearRowCommit(20, true, false);
    EXPECT_EQ(c.numRow, 0);
    EXPECT_EQ(c.markedRow, 1);
    EXPECT_EQ(c.clearedRow, 21);
    EXPECT_EQ(c.currentRow, 20);
    EXPECT_TRUE(c.exchangeNow);
    EXPECT_EQ(clearRowCommit(6, true, true).numRow, 7);
    EXPECT_FALSE(clearRowCommit(6, true, true).exchangeNow);
}

TEST(TeachRows, ClearTableResetsAllStoredSpectraOfTheSet) {
    // With 21 as the second argument the result rises by 22 per set: 22 for set 0, 44 for set 1.
    EXPECT_EQ(clearTableCommit(0, 21, false).resetArgument, 22);
    EXPECT_EQ(clearTableCommit(1, 21, false).resetArgument, 44);
    const ClearTableCommit running = clearTableCommit(1, 21, true);
    EXPECT_FALSE(running.exchangeNow);
    EXPECT_EQ(running.numRow, 0);
    EXPECT_EQ(running.markedRow, 1);
}

TEST(TeachRows, ChoosingARowMovesCurrentRowAndTheMarker) {
    const RowSelection sel = rowSelected(3);
    EXPECT_EQ(sel.currentRow, 3);
    EXPECT_EQ(sel.markedRow, 4);
}

TEST(TeachSelection, SetSelectionWritesTheLeftColumnOnly) {
    const auto cut = cutSelection({2, 3, 4, 3});
    ASSERT_TRUE(cut.has_value());
    // The width of 3 is cut to 1 while the four rows stay, so the writes below cover rows 2 to 5
    // of column 3 alone.
    EXPECT_EQ(*cut, (TableSelection{2, 3, 4, 1}));
    const SelectionWrites writes = setSelectionTo(*cut, "17");
    EXPECT_EQ(writes.writes,
              (std::vector<CellWrite>{{2, 3, 17}, {3, 3, 17}, {4, 3, 17}, {5, 3, 17}}));

    // Five rows from row 20 would end at 24; the writes stop at 21, the table's last row.
    const SelectionWrites exposure = setSelectionTo({20, 6, 5, 1}, "1.25");
    EXPECT_EQ(exposure.writes, (std::vector<CellWrite>{{20, 6, 1.25}, {21, 6, 1.25}}));

    // A selection in column 10 is written to column 9, whereas resetSelection writes nothing for
    // column 10.
    EXPECT_EQ(setSelectionTo({1, 10, 2, 1}, "3").writes,
              (std::vector<CellWrite>{{1, 9, 3}, {2, 9, 3}}));

    EXPECT_FALSE(cutSelection({0, 3, 1, 1}).has_value());
    EXPECT_FALSE(cutSelection({1, 0, 1, 1}).has_value());
}

TEST(TeachSelection, UnreadableAnswersWriteNothingAndRefusalsSaySo) {
    const TableSelection sel{1, 2, 3, 1};
    EXPECT_TRUE(setSelectionTo(sel, "abc").writes.empty());
    EXPECT_TRUE(setSelectionTo(sel, "abc").hint.empty());
    EXPECT_TRUE(setSelectionTo(sel, "").writes.empty());
    const SelectionWrites refused = setSelectionTo(sel, "70000");
    EXPECT_TRUE(refused.writes.empty());
    EXPECT_FALSE(refused.hint.empty());
}

TEST(TeachSelection, ResetSelectionSkipsTheDmmvAndLegendColumns) {
    EXPECT_EQ(resetSelection({1, 9, 2, 1}), (std::vector<CellWrite>{{1, 9, 1}, {2, 9, 1}}));
    EXPECT_EQ(resetSelection({4, 8, 1, 1}), (std::vector<CellWrite>{{4, 8, 0.5}}));
    EXPECT_TRUE(resetSelection({1, 5, 3, 1}).empty());
    EXPECT_TRUE(resetSelection({1, 10, 3, 1}).empty());
}

TEST(TeachRowLabel, StoredSpectraBelongToRowsOneToFive) {
    EXPECT_FALSE(rowLabelClick(0, 0, true, 0).has_value());

    const auto seven = rowLabelClick(7, 0, true, 3);
    ASSERT_TRUE(seven.has_value());
    EXPECT_EQ(seven->fetchRow, 6);
    EXPECT_FALSE(seven->storedSlot.has_value());
    EXPECT_TRUE(seven->selectSpectrumPage);
    EXPECT_EQ(seven->numRow, 6);
    EXPECT_EQ(seven->markedRow, 7);

    // A loop that is not idle (running, or ended by a time-out) fetches nothing.
    const auto three = rowLabelClick(3, 1, false, 1);
    ASSERT_TRUE(three.has_value());
    EXPECT_FALSE(three->fetchRow.has_value());
    // Each set has five slots, so row 3 of set 1 is 1 x 5 + (3 - 1) = 7.
    EXPECT_EQ(three->storedSlot, 7u);
    EXPECT_FALSE(three->selectSpectrumPage);
}

TEST(TeachRowLabel, LoadedSpectrumIsTheStoredCopyOrZeros) {
    std::array<std::array<std::int16_t, 128>, 10> stored{};
    stored[7].fill(-5);
    std::array<std::int16_t, 256> spectrum{};
    spectrum.fill(9);
    // Just the first 128 of the 256 entries are replaced, so the 9 at index 128 must survive.
    // Without a slot the same half is zeroed, and the previous row's values do not linger.
    loadRowSpectrum(7, stored, spectrum);
    EXPECT_EQ(spectrum[0], -5);
    EXPECT_EQ(spectrum[127], -5);
    EXPECT_EQ(spectrum[128], 9);
    loadRowSpectrum(std::nullopt, stored, spectrum);
    EXPECT_EQ(spectrum[0], 0);
    EXPECT_EQ(spectrum[127], 0);
    EXPECT_EQ(spectrum[128], 9);
}

}  // namespace
}  // namespace kavrel
