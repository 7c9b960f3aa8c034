// kavrelctl names the teach rows whose tolerance boxes overlap, so a script learns of them
// before the line runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

std::string overlapLines(const std::string& out) {
    std::istringstream in(out);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.find(" overlap in ") != std::string::npos) lines += line + '\n';
    return lines;
}

// SET0 of the start-up defaults in FREQ mode with three active rows, row 3 moved to `row3Freq`
// tenths of a line (rows 1 and 2 stay at 32 with TOL 4).
std::string fileWithRows(testing::TempDir& dir, int row3Freq) {
    const std::string path = dir.file("rows.ini");
    const auto defaults = testing::runKavrelctl({"params", "defaults"});
    std::string text = defaults.out;
    const auto replaceFirst = [&text](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    replaceFirst("Calc-Mode = 3", "Calc-Mode = 0");
    replaceFirst("Max-Vector-No = 0", "Max-Vector-No = 3");
    const auto row3 = text.find("[TEACH-VECTOR-SET0 2]");
    text.replace(text.find("Frequency at max. Amplitude = 32", row3), 32,
                 "Frequency at max. Amplitude = " + std::to_string(row3Freq));
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(KavrelctlOverlaps, ParamsShowNamesEveryOverlappingPairOfTheActiveRows) {
    testing::TempDir dir;
    const struct {
        int row3Freq;
        std::string lines;
    } cases[] = {
        // Rows 1 and 2 are the same; row 3 at 4.1 lines (3.7..4.5) lies clear of their 2.8..3.6.
        {41, "SET0: rows 1 and 2 overlap in FREQ: a part may match either\n"},
        // At 4.0 - 0.4 = 3.6 row 3 touches them: touching boxes share their edge.
        {40,
         "SET0: rows 1 and 2 overlap in FREQ: a part may match either\n"
         "SET0: rows 1 and 3 overlap in FREQ: a part may match either\n"
         "SET0: rows 2 and 3 overlap in FREQ: a part may match either\n"},
    };
    for (const auto& c : cases) {
        const auto show = testing::runKavrelctl({"params", "show", fileWithRows(dir, c.row3Freq)});
        ASSERT_EQ(show.exit, 0) << show.err;
        EXPECT_EQ(overlapLines(show.out), c.lines) << "row 3 at " << c.row3Freq;
    }
    // The start-up defaults have one active row: nothing can overlap.
    const auto defaults = testing::runKavrelctl({"params", "defaults", "-o", dir.file("d.ini")});
    ASSERT_EQ(defaults.exit, 0);
    EXPECT_EQ(overlapLines(testing::runKavrelctl({"params", "show", dir.file("d.ini")}).out), "");
}

}  // namespace
}  // namespace kavrel
