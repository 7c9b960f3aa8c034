/*
 * Saves and loads configurations through real files in a temporary directory and compares bytes or
 * whole records. Saving must give a fixed order of sections and keys with CR LF line ends. Loading
 * changes only the fields whose keys are present and readable, so the previous content of the
 * target matters and each expected record is built from it. Failures come back as a FileOutcome
 * and leave the configuration as it was.
 */
#include "core/config/parameter_file.h"

#include <gtest/gtest.h>

#include "sensor_defaults.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::defaults;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(ParameterFile, DefaultsAreWrittenInFileOrderWithCrLf) {
    TempDir dir;
    const std::string path = dir.file("KAVRELpara.ini");
    ASSERT_TRUE(saveParameterFile(path, defaults()).ok());
    const std::string text = readBytes(path);
    // Both parameter sets start from the same defaults, so one block serves for PSET0 and PSET1.
    // Fields that are not stored, such as spare and maxMinWindow, have no line here.
    const std::string pset =
        "Power = 0\r\nExposure-Time = 1\r\nExposure-Mode = 0\r\nDig-Out-Mode = 1\r\n"
        "Eval-Mode = 1\r\nCalc-Mode = 3\r\nVideo-Mode = 0\r\nCorr-Mode = 0\r\n"
        "Corr-Threshold = 0\r\nMax-Vector-No = 0\r\nAverage = 1\r\nExt.Trigger-Mode = 0\r\n"
        "Spectra Eval-Beg = 0\r\nSpectra Eval-End = 0\r\nSpectra Area-Split = 0\r\n"
        "Fir-Filter-Type = 0\r\nFir-Filter-Npoint = 0\r\nRS-232-Mode = 0\r\n"
        "RS-232-Baudrate = 4\r\nHold-Time [ms] = 0\r\n\r\n";
    // Holds the stored fields of a teach row; vlen, dmmv and group are not written.
    const std::string vector =
        "Frequency at max. Amplitude = 32\r\nAmplitude = 64\r\nArea1/(Area1+Area2) = 100\r\n"
        "Exposure Time = 10\r\nTolerance = 4\r\nExposure Time Tolerance = 2\r\n\r\n";
    const std::string start = "[PSET0]\r\n" + pset + "[PSET1]\r\n" + pset +
                              "[TEACH-VECTOR-SET0 0]\r\n" + vector + "[TEACH-VECTOR-SET0 1]\r\n" +
                              vector;
    EXPECT_EQ(text.substr(0, start.size()), start);
    const std::string end = "[TEACH-VECTOR-SET1 20]\r\n" + vector;
    // The sizes are unsigned, so a text shorter than the ending would make the subtraction below
    // wrap around.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);

    IniDocument ini;
    ASSERT_TRUE(readIniFile(path, ini).ok());
    // 2 parameter sets plus 2 tables of 21 rows give 44 sections.
    ASSERT_EQ(ini.sections().size(), 44u);
    // The teach sections follow the two parameter sets, table by table. Set 1, row 20 gives 2 + 21
    // + 20 = 43, the last index.
    for (int set = 0; set < 2; ++set)
        for (int row = 0; row < 21; ++row)
            EXPECT_EQ(ini.sections()[2 + 21 * set + row].name, teachSectionName(set, row));
}

TEST(ParameterFile, SaveThenLoadRestoresTheStoredFieldsOnly) {
    // Changes both sets and both tables, including the last row and the largest 16-bit value, so a
    // mix-up of sets or rows shows up.
    SensorConfiguration saved = defaults();
    saved.paramSet(0).power = 777;
    saved.paramSet(1).holdTime = 65535;
    saved.paramSet(1).average = 256;
    saved.teachTable(1).rows[20].exposureTolerance = 1234;
    saved.teachTable(0).rows[5].frequency = 999;
    TempDir dir;
    const std::string path = dir.file("p.ini");
    ASSERT_TRUE(saveParameterFile(path, saved).ok());

    // The target gets its own values in fields the file does not hold; loading must leave them
    // standing.
    SensorConfiguration loaded = defaults();
    loaded.paramSet(0).reservedFlag = 0;
    loaded.paramSet(1).maxMinWindow = 64;
    loaded.paramSet(1).spare = 9;
    loaded.paramSet(0).structureGroup = 1;
    loaded.teachTable(0).rows[3].vlen = 11;
    loaded.teachTable(1).rows[7].dmmv = 22;
    loaded.teachTable(1).rows[7].group = 3;
    // Expected is the saved configuration with the target's own values put back in the fields that
    // are not stored.
    SensorConfiguration expected = saved;
    expected.paramSet(0).reservedFlag = 0;
    expected.paramSet(1).maxMinWindow = 64;
    expected.paramSet(1).spare = 9;
    expected.paramSet(0).structureGroup = 1;
    expected.teachTable(0).rows[3].vlen = 11;
    expected.teachTable(1).rows[7].dmmv = 22;
    expected.teachTable(1).rows[7].group = 3;

    ASSERT_TRUE(loadParameterFile(path, loaded).ok());
    EXPECT_EQ(loaded, expected);
}

TEST(ParameterFile, LoadingFollowsTheKeyRules) {
    TempDir dir;
    const std::string path = dir.file("edited.ini");
    // Section and key names match regardless of case and surrounding spaces, and quotes around a
    // number are dropped. Row 21 does not exist, so its amplitude of 1 must not reach any row; row
    // 20 is the last and takes 2.
    writeBytes(path,
               "; edited by hand\n"
               "[pset0]\n"
               "  power = -1\n"
               "EXPOSURE-TIME=65536\n"
               "Calc-Mode = 70000\n"
               "Eval-Mode = two\n"
               "Hold-Time [ms] = \"250\"\n"
               "[PSET1]\n"
               "Power = 5\n"
               "[ teach-vector-set0 2 ]\n"
               "Exposure Time tolerance = 17\n"
               "[TEACH-VECTOR-SET1 21]\n"
               "Amplitude = 1\n"
               "[TEACH-VECTOR-SET1 20]\n"
               "Amplitude = 2\n");
    SensorConfiguration config = defaults();
    // Set 1 has no Calc-Mode line in the file, so this 12 must survive the load.
    config.paramSet(1).calcMode = 12;
    SensorConfiguration expected = config;
    // Numbers keep their low 16 bits: -1 gives 65535, 65536 gives 0 and 70000 gives 4464.
    expected.paramSet(0).power = 65535;
    expected.paramSet(0).exposureTime = 0;
    expected.paramSet(0).calcMode = 70000 & 0xFFFF;
    expected.paramSet(0).holdTime = 250;
    expected.paramSet(1).power = 5;
    expected.teachTable(0).rows[2].exposureTolerance = 17;
    expected.teachTable(1).rows[20].amplitude = 2;

    ASSERT_TRUE(loadParameterFile(path, config).ok());
    EXPECT_EQ(config, expected);
    EXPECT_EQ(config.paramSet(1).calcMode, 12) << "a missing key keeps its value";
    EXPECT_EQ(config.paramSet(0).evalMode, 1) << "a value that is no integer keeps its value";
}

TEST(ParameterFile, LongValuesWrittenInPiecesAreRead) {
    TempDir dir;
    const std::string path = dir.file("pieces.ini");
    // The pieces are joined as text in the order of their numbers, so "4" and "2" give 42. The
    // piece suffix ignores case like any other key.
    writeBytes(path, "[PSET0]\r\nPower Line0001 = \"4\"\r\nPOWER LINE0002 = \"2\"\r\n");
    SensorConfiguration config = defaults();
    ASSERT_TRUE(loadParameterFile(path, config).ok());
    EXPECT_EQ(config.paramSet(0).power, 42);
}

TEST(ParameterFile, AFileThatCannotBeReadChangesNothing) {
    TempDir dir;
    SensorConfiguration config = defaults();
    // A value other than the default shows that a failed load does not reset the configuration
    // either.
    config.paramSet(0).power = 3;
    const SensorConfiguration before = config;
    const FileOutcome outcome = loadParameterFile(dir.file("absent.ini"), config);
    EXPECT_EQ(outcome.failure, FileOutcome::Failure::Missing);
    EXPECT_EQ(config, before);
    // A directory exists but cannot be read as a file; here only failure is required, not a
    // particular kind.
    EXPECT_FALSE(loadParameterFile(dir.path().string(), config).ok());
    EXPECT_EQ(config, before);
}

TEST(ParameterFile, SaveFailureIsReported) {
    TempDir dir;
    // The parent directories do not exist and saving does not create them, so the write fails.
    EXPECT_EQ(saveParameterFile(dir.file("missing/dir/p.ini"), defaults()).failure,
              FileOutcome::Failure::WriteFailed);
}

}  // namespace
}  // namespace kavrel
