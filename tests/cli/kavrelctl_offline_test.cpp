// Runs the kavrelctl binary as a script would and checks its output and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using CtlRun = testing::KavrelctlRun;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// Each test runs with a fixture object of its own, and so with its own directory; files written by
// one test are not there for the next.
class Kavrelctl : public ::testing::Test {
  protected:
    // Started in the test's directory, so relative file names land there.
    CtlRun run(const std::vector<std::string>& args) {
        return testing::runKavrelctlIn(dir.path().string(), args);
    }

    TempDir dir;
};

TEST_F(Kavrelctl, FramePrintsTheEchoRequest) {
    // The order is given in hex and comes out as the second byte; an order without data is still a
    // full header of eight bytes.
    const CtlRun r = run({"frame", "0x05", "0"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "55 05 00 00 00 00 AA 3C\n");
}

// Exit status 0 means a complete frame with both checksums right, and 1 one that is damaged, cut
// short or followed by more bytes. An error reply from the sensor is itself a valid frame and
// gives 0.
TEST_F(Kavrelctl, DecodeTellsValidFromInvalidFrames) {
    const auto zeros = [](std::size_t n) {
        std::string hex;
        for (std::size_t i = 0; i < n; ++i) hex += "00 ";
        return hex;
    };
    // The header, as these rows read it: start byte, order, argument, data length, data CRC,
    // header CRC, with both two-byte numbers low byte first. D2 04 is 0x04D2 = 1234, and 30 00
    // announces 48 data bytes. The bytes may come as one argument or spread over several, and
    // `lines` holds fragments that must appear somewhere in the output. In the row with 01 before
    // 47 zeros the length is right, so only the data CRC can fail.
    struct Case {
        std::vector<std::string> hex;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {{"55 05 D2 04 00 00 AA EF"},
         0,
         {"order        05 ORDER_ECHO", "argument     1234 (0x04D2)", "header CRC   EF ok",
          "frame        valid"}},
        {{"55", "05", "D2", "04", "00", "00", "AA", "EE"},
         1,
         {"header CRC   EE wrong, the header gives EF", "frame        invalid"}},
        {{"54 05 D2 04 00 00 AA EF"},
         1,
         {"start byte   54 wrong, must be 55", "frame        invalid"}},
        {{"55 00 01 00 00 00 AA 1A"}, 0, {"error reply  code 1: INVALIDE ORDER NUMBER!"}},
        {{"55 00 02 00 00 00 AA 54"},
         0,
         {"error reply  code 2: COMM ERROR! YOU MAY REDUCE BAUDRATE!"}},
        {{"55 01 00 00 30 00 53 D6"}, 1, {"data         0 of 48 bytes, 48 missing"}},
        {{"55 01 00 00 30 00 53 D6", zeros(47)}, 1, {"data         47 of 48 bytes, 1 missing"}},
        {{"55 01 00 00 30 00 53 D6", zeros(48)},
         0,
         {"data CRC     53 ok", "data         48 bytes", "frame        valid"}},
        {{"55 01 00 00 30 00 53 D6", "01", zeros(47)},
         1,
         {"data CRC     53 wrong, the data gives"}},
        {{"55 05 00 00 00 00 AA 3C 77"}, 1, {"extra        1 bytes after the frame"}},
        {{"55 05 00"}, 1, {"header       incomplete: 3 of 8 bytes"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"decode"};
        args.insert(args.end(), c.hex.begin(), c.hex.end());
        const CtlRun r = run(args);
        EXPECT_EQ(r.exit, c.exitCode) << c.hex[0] << "\n" << r.out << r.err;
        for (const std::string& line : c.lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "\n" << r.out;
    }
}

TEST_F(Kavrelctl, UsageErrorsExitWithTwoAndOneLineReason) {
    // A digit that is not hex, an odd number of digits, missing or surplus file names, unknown
    // verbs, and row selections that are out of range, doubled or absent. Had the tool tried to
    // reach the host h first, the status would be that of a failed connection, 3, and not 2.
    const std::vector<std::vector<std::string>> cases = {
        {"decode"},
        {"decode", "5G"},
        {"decode", "550"},
        {"params"},
        {"params", "load", "x"},
        {"params", "show"},
        {"params", "show", "a", "b"},
        {"params", "defaults", "-x", "f"},
        {"params", "defaults", "-o"},
        {"twiddle", "a", "b"},
        {"no-such-verb"},
        // Rows are 1..21 in every verb; the link is never tried.
        {"teach", "--tcp", "h", "--set", "0", "--row", "0"},
        {"teach", "--tcp", "h", "--set", "0", "--row", "22"},
        {"teach", "--tcp", "h", "--set", "0", "--row", "-1"},
        {"reset-spectra", "--tcp", "h", "--set", "0", "--row", "0"},
        {"reset-spectra", "--tcp", "h", "--set", "1", "--row", "22"},
        {"reset-spectra", "--tcp", "h", "--set", "1", "--row", "44"},
        {"reset-spectra", "--tcp", "h", "--set", "0", "--row", "2", "--all"},
        {"reset-spectra", "--tcp", "h", "--set", "0"},
    };
    for (const auto& args : cases) {
        const CtlRun r = run(args);
        EXPECT_EQ(r.exit, 2) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_TRUE(r.out.empty());
        // Must stop the test: for an empty string, find() gives npos and size() - 1 wraps to the
        // same value, so the next check would pass without any reason printed.
        ASSERT_FALSE(r.err.empty());
        // The first line break is also the last character, which makes it exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // Asking for help is no usage error: it exits with 0 and prints on standard output.
    const CtlRun help = run({"decode", "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out.rfind("usage: kavrelctl decode", 0), 0u);
}

// The parameter files count teach rows from 0 and the verbs from 1, so the help has to tell users
// which numbering applies.
TEST_F(Kavrelctl, HelpSaysRowsCountFromOneAndFreqIsInLines) {
    const CtlRun overview = run({"--help"});
    EXPECT_NE(overview.out.find("rows are numbered 1..21 in every verb"), std::string::npos)
        << overview.out;
    EXPECT_NE(overview.out.find("FREQ is given in spectrum lines with one decimal"),
              std::string::npos);
    EXPECT_NE(run({"teach", "--help"}).out.find("--row 1..21"), std::string::npos);
    EXPECT_NE(run({"reset-spectra", "--help"}).out.find("(--row 1..21 | --all)"),
              std::string::npos);
}

// Where the tool tried to reach the sensor, the default port included, and the link's text for
// why it failed: one line on standard error, nothing on standard output.
TEST_F(Kavrelctl, ConnectionFailureNamesTheAddressAndPortTried) {
    // Names under .invalid are reserved never to resolve, so the first case fails on any network;
    // it gives no port, so the 5000 in its message is the default.
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"echo", "--tcp", "no-such-host.invalid"},
         "no connection to no-such-host.invalid:5000: FailedToConnect\n"},
        {{"identify", "--tcp", "127.0.0.1:1"},
         "no connection to 127.0.0.1:1: UnableToEstablishConnection\n"},
        // The device's own reason comes first.
        {{"echo", "--serial", "/no/such/tty", "--baud", "9600"},
         "/no/such/tty: no such device (is the adapter plugged in?).\n"
         "kavrelctl: cannot open /no/such/tty at 9600 bit/s: No serial port found\n"},
    };
    for (const Case& c : cases) {
        const CtlRun r = run(c.args);
        EXPECT_EQ(r.exit, 3) << c.said;
        // The prefix is added once, for the first line; the serial case spells out the one that
        // starts its second line.
        EXPECT_EQ(r.err, "kavrelctl: " + c.said);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(Kavrelctl, ParamsDefaultsWritesWhatShowReadsBack) {
    const CtlRun written = run({"params", "defaults", "-o", "defaults.ini"});
    ASSERT_EQ(written.exit, 0) << written.err;
    const std::string text = readBytes(dir.file("defaults.ini"));
    // The file is compared as bytes, so the CR LF line ends are part of what is checked.
    EXPECT_EQ(text.rfind("[PSET0]\r\nPower = 0\r\nExposure-Time = 1\r\n", 0), 0u);

    const CtlRun toStdout = run({"params", "defaults"});
    EXPECT_EQ(toStdout.exit, 0);
    // With and without -o the tool must give the same bytes.
    EXPECT_EQ(toStdout.out, text);

    const CtlRun shown = run({"params", "show", "defaults.ini"});
    ASSERT_EQ(shown.exit, 0) << shown.err;
    EXPECT_NE(shown.out.find("[PSET1]\n  Power                0\n  Exposure-Time        1\n"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("  Hold-Time [ms]       0\n"), std::string::npos);
    // Rows as the teach table numbers them, FREQ in spectrum lines.
    EXPECT_NE(shown.out.find("[TEACH-VECTOR-SET1 0 .. 20] rows 1 .. 21, columns: Frequency at "
                             "max. Amplitude (lines), Amplitude,"),
              std::string::npos);
    EXPECT_NE(shown.out.find("  row  1:    3.2     64    100     10      4      2\n"),
              std::string::npos);
    EXPECT_NE(shown.out.find("  row 21:    3.2     64    100     10      4      2\n"),
              std::string::npos);
    // Guards against the file's own row numbers, which start at 0, showing through.
    EXPECT_EQ(shown.out.find("  row  0:"), std::string::npos);
}

TEST_F(Kavrelctl, ParamsShowReadsHandEditedFiles) {
    // Every departure here must be tolerated: a comment, blanks inside the section brackets, other
    // letter case, indentation, and lines ending in CR LF, LF or CR alone.
    std::string edited =
        "; saved by hand\r\n"
        "[ pset1 ]\r\n"
        "   POWER = 812\n"
        "calc-mode=-1\r"
        "Hold-Time [ms] Line0001 = \"25\"\r\n"
        "Hold-Time [ms] Line0002 = \"0\"\r\n"
        "[TEACH-VECTOR-SET0 4]\n"
        "exposure time tolerance = 77\n"
        "frequency at max. amplitude = 120\n";
    writeBytes(dir.file("edited.ini"), edited);
    const CtlRun r = run({"params", "show", "edited.ini"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("[PSET1]\n  Power                812\n"), std::string::npos) << r.out;
    // Values are unsigned 16-bit, so -1 wraps to 65535.
    EXPECT_NE(r.out.find("  Calc-Mode            65535\n"), std::string::npos);
    // The numbered lines of a long value are joined as text: "25" and "0" give 250, not a sum.
    EXPECT_NE(r.out.find("  Hold-Time [ms]       250\n"), std::string::npos);
    // Section index 4 is row 5, and the stored frequency counts tenths of a line, so 120 reads
    // 12.0. The four columns the file leaves out show the same values as the defaults.
    EXPECT_NE(r.out.find("  row  5:   12.0     64    100     10      4     77\n"),
              std::string::npos);
}

TEST_F(Kavrelctl, ParamsVerbsNameOutOfRangeValuesAndDamagedLinesOnStandardError) {
    writeBytes(dir.file("hand.ini"),
               "[PSET0]\r\nPower = 99999\r\n\r\n[TEACH-VECTOR-SET0 0]\r\nTolerance = 70000\r\n"
               "Amplitude 2#57 ==\r\n");
    ASSERT_EQ(run({"params", "defaults", "-o", "clean.ini"}).exit, 0);
    struct Case {
        std::vector<std::string> args;
        std::string verb;
    } cases[] = {{{"params", "show", "hand.ini"}, "params show"},
                 {{"params", "diff", "clean.ini", "hand.ini"}, "params diff"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        const CtlRun r = run(c.args);
        // The whole text is compared, so the remarks must come in line order with nothing else
        // between them. In the diff, clean.ini adds none, which is why both verbs can share one
        // expectation.
        EXPECT_EQ(r.err,
                  "kavrelctl " + c.verb +
                      ": hand.ini line 2: [PSET0] Power = 99999 is outside 0..65535, taken as "
                      "34463\n"
                      "kavrelctl " +
                      c.verb +
                      ": hand.ini line 5: [TEACH-VECTOR-SET0 0] Tolerance = 70000 is outside "
                      "0..65535, taken as 4464\n"
                      "kavrelctl " +
                      c.verb + ": hand.ini line 6 could not be read\n");
    }
    // The values are taken as the file format says.
    const CtlRun shown = run({"params", "show", "hand.ini"});
    EXPECT_EQ(shown.exit, 0);
    EXPECT_NE(shown.out.find("[PSET0]\n  Power                34463\n"), std::string::npos)
        << shown.out;
    // The damaged Amplitude line changes nothing: the column still shows 64, as in the defaults.
    EXPECT_NE(shown.out.find("  row  1:    3.2     64    100     10   4464      2\n"),
              std::string::npos)
        << shown.out;
    // A clean file gives no remark.
    EXPECT_EQ(run({"params", "show", "clean.ini"}).err, "");
}

TEST_F(Kavrelctl, ParamsShowOfAFileThatCannotBeReadFails) {
    // A file that cannot be read gives 1, unlike a wrong command line, which gives 2.
    const CtlRun r = run({"params", "show", "missing.ini"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("missing.ini"), std::string::npos);

    // Missing directories on the way to the output file are not created.
    const CtlRun unwritable = run({"params", "defaults", "-o", "no/such/dir/p.ini"});
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

TEST_F(Kavrelctl, TwiddleWritesBothTables) {
    // The target directory has to exist beforehand; the last check shows that a missing one is an
    // error.
    std::filesystem::create_directory(dir.path() / "out");
    const CtlRun r = run({"twiddle", "out"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // 24 is exactly the length of the expected text, so only the first two numbers and their
    // spacing are pinned.
    EXPECT_EQ(readBytes(dir.file("out/twiddle_float_64.h")).substr(0, 24),
              "  1.000000,    0.000000,");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "twiddle_float_128.h"));

    // Without a directory the tables go to the working directory, which run() sets to the test's
    // own.
    const CtlRun here = run({"twiddle"});
    EXPECT_EQ(here.exit, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "twiddle_float_64.h"));

    EXPECT_EQ(run({"twiddle", "missing"}).exit, 1);
}

TEST_F(Kavrelctl, ParamsDiffListsEachDifferenceWithBothValues) {
    ASSERT_EQ(run({"params", "defaults", "-o", "a.ini"}).exit, 0);
    const CtlRun same = run({"params", "diff", "a.ini", "a.ini"});
    EXPECT_EQ(same.exit, 0);
    EXPECT_EQ(same.out, "no differences\n");

    // Only two sections, one of them with a single key. In the teach row, three values differ from
    // the defaults (40 against 32, 70 against 64, 9 against 4); the other three equal them and
    // must not be listed.
    writeBytes(dir.file("b.ini"),
               "[PSET0]\nCalc-Mode = 5\n[TEACH-VECTOR-SET1 4]\nFrequency at max. Amplitude = 40\n"
               "Amplitude = 70\nArea1/(Area1+Area2) = 100\nExposure Time = 10\nTolerance = 9\n"
               "Exposure Time Tolerance = 2\n");
    const CtlRun differ = run({"params", "diff", "a.ini", "b.ini"});
    // Differences have a status of their own, so a script can tell them from an unreadable file
    // (1) and a usage error (2).
    EXPECT_EQ(differ.exit, 7);
    // In file order; B lacks all but two sections and most keys of PSET0.
    EXPECT_EQ(differ.out.rfind("PSET0 Power A=0 B=missing\nPSET0 Exposure-Time A=1 B=missing\n", 0),
              0u)
        << differ.out;
    // The leading line break ties each text to the start of a line. The last entry spans three
    // lines, so rows 4, 5 and 6 must follow each other directly, with row 5 listing only what
    // differs.
    for (const char* line :
         {"\nPSET0 Calc-Mode A=3 B=5\n", "\nPSET1: only in A\n",
          "\nTEACH-VECTOR-SET1 3 (row 4): only in A\n"
          "TEACH-VECTOR-SET1 4 (row 5): Frequency at max. Amplitude (lines) A=3.2 B=4.0; "
          "Amplitude A=64 B=70; Tolerance A=4 B=9\n"
          "TEACH-VECTOR-SET1 5 (row 6): only in A\n"})
        EXPECT_NE(differ.out.find(line), std::string::npos) << line;

    const CtlRun unreadable = run({"params", "diff", "a.ini", "missing.ini"});
    EXPECT_EQ(unreadable.exit, 1);
    // Nothing on standard output, so a failed comparison cannot be mistaken for a result.
    EXPECT_TRUE(unreadable.out.empty());
    EXPECT_NE(unreadable.err.find("nothing compared"), std::string::npos);
    EXPECT_NE(unreadable.err.find("missing.ini"), std::string::npos);
    EXPECT_EQ(run({"params", "diff", "a.ini"}).exit, 2);
}

}  // namespace
}  // namespace kavrel
