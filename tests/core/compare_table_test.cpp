/*
 * Checks the table that sets the panel, the sensor's RAM and EEPROM and a parameter file side by
 * side, one row per stored field and one table per parameter set. Sources are first marked present
 * or failed, then the table is built from them, and a row differs when the sources present
 * disagree. A file also brings its coverage, which separates keys it held from values that are
 * only filled in. Taking a source copies its values into the caller's records under the same
 * coverage.
 */
#include "core/config/compare_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "sensor_defaults.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::defaults;
using testing::TempDir;
using testing::writeBytes;

// Positions in a row's cells, one per source; they have to match the column order of the table.
constexpr std::size_t kPanel = 0;
constexpr std::size_t kRam = 1;
constexpr std::size_t kEeprom = 2;
constexpr std::size_t kFile = 3;

// Throwing ends the test at once, so the caller never gets a reference to a missing row. The
// reference points into the table, which must therefore outlive it.
const CompareRow& rowNamed(const CompareTable& table, const std::string& field) {
    const auto it = std::ranges::find(table.rows, field, &CompareRow::field);
    if (it == table.rows.end()) throw std::runtime_error("no row " + field);
    return *it;
}

std::vector<std::string> differingFields(const CompareTable& table) {
    std::vector<std::string> fields;
    for (const CompareRow& r : table.rows)
        if (r.differs) fields.push_back(r.field);
    return fields;
}

TEST(CompareTable, RowsAreTheStoredFieldsInFileOrderAndEqualSourcesDifferNowhere) {
    CompareSources sources;
    sources.setPresent(CompareSource::Panel, defaults());
    sources.setPresent(CompareSource::SensorRam, defaults());
    for (int set = 0; set < kSetCount; ++set) {
        const CompareTable table = buildCompareTable(sources, set);
        // 20 parameter fields come first, then 6 keys for each of the 21 teach rows, 146 in all.
        ASSERT_EQ(table.rows.size(), 20u + 21u * 6u);
        EXPECT_EQ(table.rows[0].field, "Power");
        EXPECT_EQ(table.rows[10].field, "Average");
        EXPECT_EQ(table.rows[19].field, "Hold-Time [ms]");
        EXPECT_EQ(table.rows[20].field, "Teach row 1: Frequency at max. Amplitude");
        // The label counts teach rows from 1, while teachRow counts from 0.
        EXPECT_EQ(table.rows[20].teachRow, 0);
        EXPECT_EQ(table.rows.back().field, "Teach row 21: Exposure Time Tolerance");
        EXPECT_EQ(table.differingRows(), 0u);
        EXPECT_EQ(table.rows[1].cells[kPanel],
                  std::to_string(defaults().paramSet(set).exposureTime));
        EXPECT_EQ(table.rows[1].cells[kRam], table.rows[1].cells[kPanel]);
    }
}

TEST(CompareTable, OneFieldDiffersOnlyInItsSetAndFieldsNoFileStoresAreLeftOut) {
    SensorConfiguration ram = defaults();
    ram.paramSet(1).corrThreshold = 42;
    ram.paramSet(0).reservedFlag = 7;  // not a stored field
    // Like the reserved flag, this field is not stored in a file, so the table for set 0 stays
    // without a difference.
    ram.teachTable(0).rows[2].vlen = 9;
    CompareSources sources;
    sources.setPresent(CompareSource::Panel, defaults());
    sources.setPresent(CompareSource::SensorRam, ram);
    EXPECT_TRUE(differingFields(buildCompareTable(sources, 0)).empty());
    const CompareTable set1 = buildCompareTable(sources, 1);
    // The changed threshold belongs to set 1 and shows only in the table built for that set.
    EXPECT_EQ(differingFields(set1), std::vector<std::string>{"Corr-Threshold"});
    EXPECT_EQ(rowNamed(set1, "Corr-Threshold").cells[kRam], "42");
}

TEST(CompareTable, TeachRowDifferenceMarksOnlyThatRowsKey) {
    SensorConfiguration eeprom = defaults();
    eeprom.teachTable(0).rows[4].amplitude = 191;
    CompareSources sources;
    sources.setPresent(CompareSource::Panel, defaults());
    sources.setPresent(CompareSource::SensorEeprom, eeprom);
    const CompareTable table = buildCompareTable(sources, 0);
    EXPECT_EQ(differingFields(table), std::vector<std::string>{"Teach row 5: Amplitude"});
    const CompareRow& row = rowNamed(table, "Teach row 5: Amplitude");
    // Index 4 is the row labelled 5.
    EXPECT_EQ(row.teachRow, 4);
    EXPECT_EQ(row.cells[kEeprom], "191");
    EXPECT_EQ(row.cells[kPanel], "64");
}

TEST(CompareTable, SourcesThatShowNothingHaveEmptyCellsAndDoNotCountAsDifferent) {
    SensorConfiguration ram = defaults();
    ram.paramSet(0).power = 500;
    CompareSources sources;
    sources.setPresent(CompareSource::SensorRam, ram);
    // The header only says that the read failed; the reason is kept with the source's content.
    sources.setFailed(CompareSource::SensorEeprom, "Timeout-RS-232 para ...");
    // One source alone has nothing to disagree with.
    CompareTable table = buildCompareTable(sources, 0);
    EXPECT_EQ(table.differingRows(), 0u);
    const CompareRow& power = rowNamed(table, "Power");
    EXPECT_EQ(power.cells[kRam], "500");
    EXPECT_EQ(power.cells[kPanel], "");
    EXPECT_EQ(power.cells[kEeprom], "");
    EXPECT_EQ(sources.header(CompareSource::Panel), "Panel\n(not read)");
    EXPECT_EQ(sources.header(CompareSource::SensorEeprom), "Sensor EEPROM\n(failed)");
    EXPECT_EQ(sources.content(CompareSource::SensorEeprom).failure, "Timeout-RS-232 para ...");
    EXPECT_EQ(sources.header(CompareSource::SensorRam), "Sensor RAM");
    EXPECT_EQ(sources.title(CompareSource::File), "File");

    // A source that was shown and then failed shows nothing any more.
    sources.setPresent(CompareSource::Panel, defaults());
    // Two sources now show values, and the RAM's power of 500 disagrees with the panel's default.
    EXPECT_EQ(differingFields(buildCompareTable(sources, 0)), std::vector<std::string>{"Power"});
    sources.setFailed(CompareSource::Panel, "gone");
    // With the panel failed, the RAM is again the only source with values, so nothing can differ.
    EXPECT_EQ(buildCompareTable(sources, 0).differingRows(), 0u);
    // Taking a failed source is refused and leaves the target as it was, here with its power still
    // at 500.
    EXPECT_FALSE(takeSource(sources, CompareSource::Panel, ram));
    EXPECT_EQ(ram.paramSet(0).power, 500);
}

// The directory is a member, so the file written into it stays until the test has ended.
class CompareFile : public ::testing::Test {
  protected:
    // A file holding only SET0's parameters without "Calc-Mode", and one teach row of SET1.
    LoadedParameterFile partialFile() {
        const std::string path = dir_.file("partial.ini");
        writeBytes(path,
                   "[PSET0]\r\nPower = 700\r\nCorr-Threshold = 12\r\n"
                   "[TEACH-VECTOR-SET1 3]\r\nAmplitude = 300\r\n");
        LoadedParameterFile loaded;
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // function that returns one.
        EXPECT_TRUE(loadParameterFileForDiff(path, loaded).ok());
        return loaded;
    }
    TempDir dir_;
};

TEST_F(CompareFile, FieldsAFileLacksReadNotInFileAndDifferFromEveryValue) {
    const LoadedParameterFile file = partialFile();
    CompareSources sources;
    sources.setFileName("partial.ini");
    sources.setPresent(CompareSource::Panel, defaults());
    // The coverage goes along with the values; without it the keys missing from the file could not
    // be shown as missing.
    sources.setPresent(CompareSource::File, file.config, file.coverage);
    EXPECT_EQ(sources.header(CompareSource::File), "File partial.ini");

    const CompareTable set0 = buildCompareTable(sources, 0);
    EXPECT_EQ(rowNamed(set0, "Power").cells[kFile], "700");
    EXPECT_EQ(rowNamed(set0, "Calc-Mode").cells[kFile], kNotInFileText);
    EXPECT_TRUE(rowNamed(set0, "Calc-Mode").differs);
    // Both keys SET0 holds differ from the defaults, and every other key is missing.
    EXPECT_EQ(set0.differingRows(), set0.rows.size());

    const CompareTable set1 = buildCompareTable(sources, 1);
    // The file's section number 3 counts from 0, so it lands in the row labelled 4.
    EXPECT_EQ(rowNamed(set1, "Teach row 4: Amplitude").cells[kFile], "300");
    EXPECT_EQ(rowNamed(set1, "Teach row 4: Tolerance").cells[kFile], kNotInFileText);
    EXPECT_EQ(rowNamed(set1, "Power").cells[kFile], kNotInFileText);

    // Two files lacking the same key agree on it.
    sources.setPresent(CompareSource::SensorRam, file.config, file.coverage);
    // The panel has to go first, since its values would differ from the missing keys. What remains
    // are two sources with the same file and the same coverage.
    sources.setFailed(CompareSource::Panel, "gone");
    EXPECT_EQ(buildCompareTable(sources, 1).differingRows(), 0u);
}

TEST_F(CompareFile, TakingAFileSetsOnlyWhatItHeldAndTakingTheSensorSetsEverything) {
    const LoadedParameterFile file = partialFile();
    CompareSources sources;
    sources.setPresent(CompareSource::File, file.config, file.coverage);
    SensorConfiguration records = defaults();
    // These values differ from the defaults and are absent from the file, so they show whether
    // taking it leaves them alone.
    records.paramSet(0).calcMode = 9;
    records.teachTable(1).rows[3].tolerance = 77;
    records.teachTable(1).rows[3].vlen = 55;
    ASSERT_TRUE(takeSource(sources, CompareSource::File, records));
    EXPECT_EQ(records.paramSet(0).power, 700);
    EXPECT_EQ(records.paramSet(0).corrThreshold, 12);
    EXPECT_EQ(records.paramSet(0).calcMode, 9);
    // Only the amplitude of this teach row was in the file; its tolerance and its vlen keep what
    // was set above.
    EXPECT_EQ(records.teachTable(1).rows[3].amplitude, 300);
    EXPECT_EQ(records.teachTable(1).rows[3].tolerance, 77);
    EXPECT_EQ(records.teachTable(1).rows[3].vlen, 55);
    // The file has no parameter section for set 1, so that set stays untouched.
    EXPECT_EQ(records.paramSet(1), defaults().paramSet(1));

    // Neither the group nor the spare value is stored in a file, yet a source set without coverage
    // passes them on too.
    SensorConfiguration eeprom = defaults();
    eeprom.teachTable(1).rows[20].group = 3;
    eeprom.paramSet(0).spare = 5;
    sources.setPresent(CompareSource::SensorEeprom, eeprom);
    ASSERT_TRUE(takeSource(sources, CompareSource::SensorEeprom, records));
    // Equality of the whole record also shows that the mode 9 and the tolerance 77 from before are
    // overwritten.
    EXPECT_EQ(records, eeprom);
    // This source was never set, and is refused just like a failed one.
    EXPECT_FALSE(takeSource(sources, CompareSource::SensorRam, records));
}

TEST(CompareTable, AFileHoldsParameterSectionsWhenAnySetOrTeachRowIsThere) {
    ParameterFileCoverage held;
    EXPECT_FALSE(holdsAnyParameterSection(held));
    // The last teach row of the second set is enough, so the search has to reach the end of both
    // dimensions.
    held.teachSection[1][20] = true;
    EXPECT_TRUE(holdsAnyParameterSection(held));
    // Cleared first, so that the parameter section alone has to give the answer.
    held = {};
    held.parameterSection[1] = true;
    EXPECT_TRUE(holdsAnyParameterSection(held));
}

}  // namespace
}  // namespace kavrel
