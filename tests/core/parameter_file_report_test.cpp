/*
 * Checks the report that reading a parameter file produces alongside the configuration.
 * readParameterSections fills the configuration and returns two lists: values that did not fit 16
 * bits, and numbers of lines that set no field. Both keep file order and count lines from one. The
 * later tests turn such a report into one bounded line or a list of remarks, and run the whole
 * path from a file on disk.
 */
#include "core/config/parameter_file_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/parameter_file.h"
#include "sensor_defaults.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::defaults;

// One input text with the two lists it must produce; a text that reads without remarks has both
// lists empty.
struct ReportCase {
    const char* name;
    std::string text;
    std::vector<OutOfRangeValue> outOfRange;
    std::vector<int> unreadLines;
};

// Compares the line number too, so a right value reported at the wrong place still fails.
bool sameValue(const OutOfRangeValue& a, const OutOfRangeValue& b) {
    return a.section == b.section && a.key == b.key && a.read == b.read && a.taken == b.taken &&
           a.line == b.line;
}

TEST(ParameterFileReport, NamesEveryValueCutTo16BitsAndEveryLineThatSetNoField) {
    // The value taken is the low 16 bits: 99999 - 65536 = 34463, 70000 - 65536 = 4464, and -1
    // becomes 65535. Keys are reported in the format's own spelling, so "tolerance" comes back as
    // "Tolerance". Blank lines and comments are counted but not reported. Spare is no key of the
    // file, so its 65536 is an unread line and not a value out of range. An unknown section, or a
    // row index above 20, makes its header and all lines under it unread.
    const std::vector<ReportCase> cases = {
        {"a clean file",
         "[PSET0]\nPower = 500\n; a comment\n\n[TEACH-VECTOR-SET0 3]\nTolerance = 9\n",
         {},
         {}},
        {"values outside 0..65535, key case ignored",
         "[PSET0]\nPower = 99999\nCalc-Mode = 3\n[TEACH-VECTOR-SET0 0]\ntolerance = 70000\n"
         "Amplitude = -1\n",
         {{"PSET0", "Power", 99999, 34463, 2},
          {"TEACH-VECTOR-SET0 0", "Tolerance", 70000, 4464, 5},
          {"TEACH-VECTOR-SET0 0", "Amplitude", -1, 65535, 6}},
         {}},
        {"the edges of the range are in it",
         "[PSET1]\nPower = 0\nAverage = 65535\nSpare = 65536\n",
         {},
         {4}},
        {"a damaged line, a key the section lacks, no number, no value",
         "[TEACH-VECTOR-SET0 2]\nAmplitude 2#57 ==\nVLEN = 5\nTolerance = abc\nAmplitude =\n"
         "Tolerance\n",
         {},
         {2, 3, 4, 5, 6}},
        {"text before the first section", "Power = 5\n[PSET0]\nPower = 6\n", {}, {1}},
        {"a section the file format does not have, and row 21",
         "[PSET0]\nPower = 1\n[OTHER]\nX = 1\nY = 2\n[TEACH-VECTOR-SET1 21]\nTolerance = 3\n",
         {},
         {3, 4, 5, 6, 7}},
        {"a key given twice counts where its value stood",
         "[PSET0]\nPower = 1\nPower = 70000\n",
         {{"PSET0", "Power", 70000, 4464, 3}},
         {}},
        {"CR LF line ends",
         "[PSET0]\r\nbroken\r\nPower = 65536\r\n",
         {{"PSET0", "Power", 65536, 0, 3}},
         {2}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the defaults, so nothing read by an earlier case carries over.
        SensorConfiguration config = defaults();
        const ParameterFileReport report =
            readParameterSections(IniDocument::fromText(c.text), config);
        EXPECT_EQ(report.unreadLines, c.unreadLines);
        // The loop below indexes both lists, so a difference in size must end the test first.
        ASSERT_EQ(report.outOfRange.size(), c.outOfRange.size());
        for (std::size_t i = 0; i < c.outOfRange.size(); ++i)
            EXPECT_TRUE(sameValue(report.outOfRange[i], c.outOfRange[i]))
                << report.outOfRange[i].section << " " << report.outOfRange[i].key << " = "
                << report.outOfRange[i].read << " line " << report.outOfRange[i].line;
        EXPECT_EQ(report.empty(), c.outOfRange.empty() && c.unreadLines.empty());
    }
}

TEST(ParameterFileReport, TheValuesAreStillTakenAsTheFileFormatSays) {
    SensorConfiguration config = defaults();
    readParameterSections(
        IniDocument::fromText("[PSET0]\nPower = 99999\n[TEACH-VECTOR-SET0 0]\nTolerance = 70000\n"
                              "Amplitude 2#57 ==\n"),
        config);
    EXPECT_EQ(config.paramSet(0).power, 34463);
    EXPECT_EQ(config.teachTable(0).rows[0].tolerance, 4464);
    // The damaged line sets nothing, so amplitude keeps the value it had before reading.
    EXPECT_EQ(config.teachTable(0).rows[0].amplitude, defaults().teachTable(0).rows[0].amplitude);
}

TEST(ParameterFileReport, OneLineForTheLastCommandLineAndOneRemarkPerLineForATerminal) {
    ParameterFileReport report;
    EXPECT_EQ(parameterFileReportText(report), "");
    EXPECT_TRUE(parameterFileReportLines(report).empty());

    // The one-line text leaves out the line number of a value out of range, while the list of
    // remarks starts with it.
    report.outOfRange = {{"TEACH-VECTOR-SET0 0", "Tolerance", 70000, 4464, 9}};
    report.unreadLines = {14};
    EXPECT_EQ(parameterFileReportText(report),
              "[TEACH-VECTOR-SET0 0] Tolerance = 70000 taken as 4464; line 14 not read");
    EXPECT_EQ(parameterFileReportLines(report),
              (std::vector<std::string>{"line 9: [TEACH-VECTOR-SET0 0] Tolerance = 70000 is "
                                        "outside 0..65535, taken as 4464",
                                        "line 14 could not be read"}));

    report.outOfRange.clear();
    // Neighbouring numbers are joined into ranges: 3, 4, 5 become 3-5, 9 stands alone, and 11, 12
    // become 11-12.
    report.unreadLines = {3, 4, 5, 9, 11, 12};
    EXPECT_EQ(parameterFileReportText(report), "lines 3-5, 9, 11-12 not read");

    // A file of rubbish gives a line of bounded length.
    report.unreadLines.clear();
    // Odd numbers only, 1000 of them, so no two are neighbours and joining into ranges cannot
    // shorten the text.
    for (int line = 1; line < 2000; line += 2) report.unreadLines.push_back(line);
    for (int i = 0; i < 100; ++i) report.outOfRange.push_back({"PSET0", "Power", 70000, 4464, i});
    const std::string text = parameterFileReportText(report);
    EXPECT_LT(text.size(), 600u);
    // Of the 100 values 6 are written out and 94 are counted.
    EXPECT_NE(text.find("; 94 more values outside 0..65535; lines 1, 3, 5"), std::string::npos)
        << text;
    EXPECT_NE(text.find("and 992 more not read"), std::string::npos) << text;
}

TEST(ParameterFileReport, LoadingAFileReportsWhatItHeld) {
    testing::TempDir dir;
    const std::string path = dir.file("hand.ini");
    // The blank third line counts, so the damaged amplitude line is number 6.
    testing::writeBytes(path,
                        "[PSET0]\r\nPower = 99999\r\n\r\n[TEACH-VECTOR-SET0 0]\r\n"
                        "Tolerance = 70000\r\nAmplitude 2#57 ==\r\n");
    SensorConfiguration config = defaults();
    ParameterFileReport report;
    ASSERT_TRUE(loadParameterFile(path, config, report).ok());
    // Power comes first and Tolerance second; the size check makes index 1 valid.
    ASSERT_EQ(report.outOfRange.size(), 2u);
    EXPECT_EQ(report.outOfRange[1].key, "Tolerance");
    EXPECT_EQ(report.unreadLines, std::vector<int>{6});
}

}  // namespace
}  // namespace kavrel
