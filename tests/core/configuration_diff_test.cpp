/*
 * Checks the comparison of two configurations, which sorts what it finds into parameter fields,
 * teach rows and whole sections held by one side only. Without coverage both sides count as
 * holding each stored field. With the coverage of two loaded files, a section or key that a file
 * lacks is reported as absent instead of being compared with a default. The loader has to succeed
 * before its values and coverage are used.
 */
#include "core/config/configuration_diff.h"

#include <gtest/gtest.h>

#include "sensor_defaults.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::defaults;
using testing::TempDir;
using testing::writeBytes;

TEST(ConfigurationDiff, EqualConfigurationsAndFieldsNoFileHoldsShowNothing) {
    const SensorConfiguration a = defaults();
    SensorConfiguration b = a;
    EXPECT_TRUE(diffConfigurations(a, b).empty());

    // Not stored in a parameter file, so no difference of two files.
    b.paramSet(0).reservedFlag = 0;
    b.paramSet(1).spare = 9;
    b.teachTable(0).rows[3].vlen = 7;
    b.teachTable(1).rows[20].group = 2;
    EXPECT_TRUE(diffConfigurations(a, b).empty());
}

TEST(ConfigurationDiff, OneParameterFieldIsOneEntryWithBothValues) {
    const SensorConfiguration a = defaults();
    SensorConfiguration b = a;
    b.paramSet(1).calcMode = 5;
    const ConfigurationDiff diff = diffConfigurations(a, b);
    // The size is asserted because the entry is read right after it.
    ASSERT_EQ(diff.parameters.size(), 1u);
    EXPECT_TRUE(diff.teachRows.empty());
    EXPECT_TRUE(diff.sections.empty());
    const ParameterDifference& d = diff.parameters[0];
    EXPECT_EQ(d.set, 1);
    EXPECT_EQ(d.field.key, "Calc-Mode");
    EXPECT_EQ(d.field.first, a.paramSet(1).calcMode);
    EXPECT_EQ(d.field.second, 5);
}

TEST(ConfigurationDiff, OneTeachRowIsOneEntryListingItsDifferingKeysInFileOrder) {
    const SensorConfiguration a = defaults();
    SensorConfiguration b = a;
    // The tolerance is set first on purpose of the order check: the entry lists the amplitude
    // before it, as the file does.
    b.teachTable(0).rows[4].tolerance = 9;
    b.teachTable(0).rows[4].amplitude = 70;
    const ConfigurationDiff diff = diffConfigurations(a, b);
    EXPECT_TRUE(diff.parameters.empty());
    ASSERT_EQ(diff.teachRows.size(), 1u);
    const TeachRowDifference& row = diff.teachRows[0];
    EXPECT_EQ(row.set, 0);
    EXPECT_EQ(row.row, 4);
    ASSERT_EQ(row.fields.size(), 2u);
    EXPECT_EQ(row.fields[0].key, "Amplitude");
    EXPECT_EQ(row.fields[0].first, 64);
    EXPECT_EQ(row.fields[0].second, 70);
    EXPECT_EQ(row.fields[1].key, "Tolerance");
    EXPECT_EQ(row.fields[1].second, 9);
}

TEST(ConfigurationDiff, FilesOfUnlikeSectionsAreReportedRatherThanComparedToDefaults) {
    TempDir dir;
    // A holds a full PSET1 far from the defaults and one teach row; B lacks both, and its PSET0
    // lacks "Calc-Mode" and holds "Power" as text, which a load would not take.
    writeBytes(dir.file("a.ini"),
               "[PSET0]\nPower = 500\nCalc-Mode = 3\n"
               "[PSET1]\nPower = 999\nCalc-Mode = 16\nHold-Time [ms] = 40\n"
               "[TEACH-VECTOR-SET1 7]\nAmplitude = 1\n");
    writeBytes(dir.file("b.ini"),
               "[pset0]\nPOWER = lots\n"
               "[TEACH-VECTOR-SET0 2]\nTolerance = 4\n"
               "[TEACH-VECTOR-SET0 21]\nTolerance = 9\n");
    LoadedParameterFile a;
    LoadedParameterFile b;
    ASSERT_TRUE(loadParameterFileForDiff(dir.file("a.ini"), a).ok());
    ASSERT_TRUE(loadParameterFileForDiff(dir.file("b.ini"), b).ok());

    const ConfigurationDiff diff = diffConfigurations(a.config, a.coverage, b.config, b.coverage);
    // Both files have a PSET0, since section names match whatever their case, so it is not listed.
    // Teach section 21 is not listed either: rows count from 0 to 20, so it names no row.
    ASSERT_EQ(diff.sections.size(), 3u);
    EXPECT_EQ(diff.sections[0].section, "PSET1");
    // inFirst tells which side holds the section: PSET1 is only in A, the teach section of set 0
    // only in B.
    EXPECT_TRUE(diff.sections[0].inFirst);
    EXPECT_EQ(diff.sections[1].section, "TEACH-VECTOR-SET0 2");
    EXPECT_FALSE(diff.sections[1].inFirst);
    EXPECT_EQ(diff.sections[2].section, "TEACH-VECTOR-SET1 7");
    EXPECT_TRUE(diff.sections[2].inFirst);
    // A teach row held by one side only counts as a section, not as a row with differing fields.
    EXPECT_TRUE(diff.teachRows.empty());

    // Keys that both PSET0 sections lack agree and give no entry; only the two that A holds
    // remain.
    ASSERT_EQ(diff.parameters.size(), 2u);
    EXPECT_EQ(diff.parameters[0].field.key, "Power");
    EXPECT_EQ(diff.parameters[0].field.first, 500);
    // The text "lots" is no number, so B's power counts as absent, just like its missing mode.
    EXPECT_EQ(diff.parameters[0].field.second, std::nullopt);
    EXPECT_EQ(diff.parameters[1].field.key, "Calc-Mode");
    EXPECT_EQ(diff.parameters[1].field.first, 3);
    EXPECT_EQ(diff.parameters[1].field.second, std::nullopt);

    // The same file on both sides agrees with itself, whatever it lacks.
    EXPECT_TRUE(diffConfigurations(b.config, b.coverage, b.config, b.coverage).empty());
}

TEST(ConfigurationDiff, AFileThatCannotBeReadLoadsNothing) {
    TempDir dir;
    LoadedParameterFile loaded;
    // A value set beforehand shows whether a failed load changes the target; it must still be 77
    // afterwards.
    loaded.config.paramSet(0).power = 77;
    const FileOutcome outcome = loadParameterFileForDiff(dir.file("missing.ini"), loaded);
    EXPECT_FALSE(outcome.ok());
    // The message has to name the file that could not be read.
    EXPECT_NE(outcome.message.find("missing.ini"), std::string::npos);
    EXPECT_EQ(loaded.config.paramSet(0).power, 77);
}

}  // namespace
}  // namespace kavrel
