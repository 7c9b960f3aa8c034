// Teaching with proposed tolerances through kavrelctl, against the simulator on a noisy line: the
// held surfaces are then recognised as the rows they were taught into, and overlapping rows are
// named.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/testing/sim_process.h"
#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel::sim::testing {
namespace {

using kavrel::testing::runKavrelctl;
using kavrel::testing::TempDir;

constexpr int kTaughtSurfaces = 4;
// Used both as the number of cycles asked for and as the number of CSV results expected back.
constexpr int kResultsPerRow = 100;

// The port is asked of the running simulator because the tests start it with `--tcp 0`, which
// leaves the choice of a free port open.
std::string addressOf(const SimProcess& sim) {
    return "127.0.0.1:" + std::to_string(sim.tcpPort());
}

// Splits at every comma, with no regard for quotes. An empty field at the end of a line is
// dropped: "a,b," gives two fields, not three.
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// The matched row of each result in a `run --csv` file, from its "row" column: "1".."21" or
// "none".
std::vector<std::string> matchedRows(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    const auto header = csvFields(line);
    // Without a "row" column this is the header's length, an index past the last field, so results
    // as wide as the header yield "" instead of a row.
    const auto column = std::find(header.begin(), header.end(), "row") - header.begin();
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        const auto fields = csvFields(line);
        // A line too short for the column still adds an entry, so the size of the list stays the
        // number of results; "" then fails the caller's comparison with "none".
        rows.push_back(static_cast<std::size_t>(column) < fields.size() ? fields[column] : "");
    }
    return rows;
}

// rfind with position 0 can match only at the very start of the line, so text further in doesn't
// count.
bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const auto& l : lines)
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

TEST(TeachAuto, FourNoisySurfacesAreRecognisedAsTheirRowsAndNeverAsAnother) {
    TempDir dir;
    SimProcess sim({"--tcp", "0", "--scene", "noise=0.03"});
    ASSERT_TRUE(sim.ready());
    // Surface n goes into row n of set 0, which lets the second loop use the surface number as the
    // expected row.
    for (int surface = 1; surface <= kTaughtSurfaces; ++surface) {
        // Asserted, since teaching with another surface in place would spoil every later
        // expectation.
        ASSERT_EQ(sim.control("surface " + std::to_string(surface)).rfind("ok surface", 0), 0u);
        const auto teach =
            runKavrelctl({"teach", "--tcp", addressOf(sim), "--set", "0", "--row",
                          std::to_string(surface), "--tolerance", "auto", "--seconds", "1.5"});
        ASSERT_EQ(teach.exit, 0) << teach.out << teach.err;
        EXPECT_TRUE(hasLineStartingWith(teach.lines, "tolerance: ")) << teach.out;
        EXPECT_TRUE(hasLineStartingWith(teach.lines, "row " + std::to_string(surface) + ": TOL "))
            << teach.out;
        EXPECT_NE(teach.err.find("Transmission successful [SET0] - Line Ok!"), std::string::npos)
            << teach.err;
    }

    // Runs only after all four rows are taught, so each surface is judged with the other three
    // rows there to be mistaken for it.
    for (int surface = 1; surface <= kTaughtSurfaces; ++surface) {
        SCOPED_TRACE("surface " + std::to_string(surface));
        sim.control("surface " + std::to_string(surface));
        const std::string csv = dir.file("run" + std::to_string(surface) + ".csv");
        const auto run = runKavrelctl({"run", "--tcp", addressOf(sim), "--cycles",
                                       std::to_string(kResultsPerRow), "--csv", csv});
        ASSERT_EQ(run.exit, 0) << run.out;
        const auto rows = matchedRows(csv);
        // Guards the percentage below: a missing or cut-off file fails here rather than as poor
        // recognition.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kResultsPerRow));
        int recognised = 0;
        for (const auto& row : rows) {
            // For surface 2, "2" is counted and "none" is tolerated within the limit below, while
            // "3" or an empty entry fails at once.
            if (row == std::to_string(surface))
                ++recognised;
            else
                EXPECT_EQ(row, "none") << "recognised as another surface's row";
        }
        // Multiplying first keeps the integer division exact: 100 * 95 / 100 is 95, so at most
        // five results may be "none".
        EXPECT_GE(recognised, kResultsPerRow * 95 / 100);
    }
}

// Surface 4 is taught into row 1 here, with no `--seconds`, so the command's own default watch
// time has to catch both peaks.
TEST(TeachAuto, TheBimodalSurfaceGetsATolerancethatHoldsBothPeaks) {
    // Matt paper's FREQ jumps between its peaks at lines 1.0 and 6.0 on a noisy line.
    SimProcess sim({"--tcp", "0", "--scene", "noise=0.03"});
    ASSERT_TRUE(sim.ready());
    sim.control("surface 4");
    const auto teach = runKavrelctl(
        {"teach", "--tcp", addressOf(sim), "--set", "0", "--row", "1", "--tolerance", "auto"});
    ASSERT_EQ(teach.exit, 0) << teach.out << teach.err;
    EXPECT_TRUE(hasLineStartingWith(teach.lines, "tolerance: FREQ varies 1.0..6.0 lines: TOL 60"))
        << teach.out;
}

// No simulator is started. Exit code 2 together with the expected message shows that the arguments
// were refused, not that a connection failed.
TEST(TeachAuto, ABadToleranceOrWatchIsAUsageError) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--tolerance", "7"}, "kavrelctl teach: --tolerance takes auto"},
        {{"--tolerance", "auto", "--seconds", "0"}, "kavrelctl teach: --seconds takes 0.1 to 60"},
        {{"--tolerance", "auto", "--seconds", "2x"}, "kavrelctl teach: --seconds takes 0.1 to 60"},
        {{"--seconds", "2"}, "kavrelctl teach: --seconds takes 0.1 to 60"},
    };
    // The last case has a value within the range but no `--tolerance auto` beside it, and is still
    // expected to be refused with the range message.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"teach", "--tcp", "127.0.0.1:9", "--set", "0",
                                         "--row", "1"};
        // The options are added to an otherwise complete command, so the refusal can only come
        // from them.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = runKavrelctl(args);
        EXPECT_EQ(run.exit, 2) << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    }
}

TEST(TeachAuto, IdentifyNamesTheRowsThatOverlap) {
    SimProcess sim({"--tcp", "0", "--scene", "noise=0.03"});
    ASSERT_TRUE(sim.ready());
    // Rows 1 and 2 taught on the same surface, with room enough to overlap.
    sim.control("surface 2");
    // Without `--tolerance`, both rows are taught from the same surface, which puts their values
    // close together.
    for (const char* row : {"1", "2"})
        ASSERT_EQ(runKavrelctl({"teach", "--tcp", addressOf(sim), "--set", "0", "--row", row}).exit,
                  0);
    const auto identify = runKavrelctl({"identify", "--tcp", addressOf(sim)});
    ASSERT_EQ(identify.exit, 0) << identify.out;
    // The closing newline is part of the search, so the line must end there and name no further
    // row or parameter.
    EXPECT_NE(identify.out.find(
                  "SET0: rows 1 and 2 overlap in FREQ/AMPL/EXPT: a part may match either\n"),
              std::string::npos)
        << identify.out;
}

}  // namespace
}  // namespace kavrel::sim::testing
