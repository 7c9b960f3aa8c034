/*
 * Feeds text lines to parseControlCommand and checks the kind and value of the command, or the
 * usage text given when a line is refused.
 */
#include "sim/control_command.h"

#include <gtest/gtest.h>

namespace kavrel::sim {
namespace {

using Kind = ControlCommand::Kind;

TEST(ControlCommand, SurfaceHoldsOneOfTheBuiltInSurfacesOrLetsTheLineGoOn) {
    struct Case {
        const char* line;
        bool valid;
        // 0 stands for "auto"; in the refused rows it is only a filler that is not compared.
        int value;
    } const cases[] = {
        {"surface 1", true, 1},   {"surface 6", true, 6},    {"surface auto", true, 0},
        {"surface 0", false, 0},  {"surface 7", false, 0},   {"surface", false, 0},
        {"surface -1", false, 0}, {"surface 2 3", false, 0}, {"surface 100000000000", false, 0},
    };
    for (const Case& c : cases) {
        const ControlParse parsed = parseControlCommand(c.line);
        // Must stop the test on a mismatch, since the lines below dereference the command.
        ASSERT_EQ(parsed.command.has_value(), c.valid) << c.line;
        if (c.valid) {
            EXPECT_EQ(parsed.command->kind, Kind::Surface) << c.line;
            EXPECT_EQ(parsed.command->value, c.value) << c.line;
        } else {
            EXPECT_EQ(parsed.error, "usage: surface 1..6 | surface auto") << c.line;
        }
    }
}

TEST(ControlCommand, TheOtherCommandsStillParse) {
    EXPECT_EQ(parseControlCommand("status").command->kind, Kind::Status);
    EXPECT_EQ(parseControlCommand("baud 2").command->value, 2);
    // The interval is a word of its own here, not a ":3" suffix.
    EXPECT_EQ(parseControlCommand("fault no-reply 3").command->fault.everyN, 3u);
    // A longer word that merely begins with "surface" must not match.
    EXPECT_FALSE(parseControlCommand("surfaces 2").command);
}

}  // namespace
}  // namespace kavrel::sim
