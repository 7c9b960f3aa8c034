/*
 * Checks how the simulator's command line is turned into options and which words are refused. The
 * parsing tests hand parseOptions a list of words without a program name and inspect the result:
 * on success options is set, on failure it is empty and error holds the exact message. Refused
 * inputs stand in tables that a loop works through, so another rule needs one more row. No
 * simulator process is started. The help text is checked by fragments, so its remaining wording
 * can change freely.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

namespace kavrel::sim {
namespace {

TEST(SimOptions, DefaultsAreALineOfFourSurfacesAtASensorsPace) {
    const OptionsParse parsed = parseOptions({});
    // A fatal check, because the lines below read through options, which is empty after a failed
    // parse.
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->cycleMs, 10);
    EXPECT_EQ(parsed.options->scene.line.surfaces, 4);
    EXPECT_DOUBLE_EQ(parsed.options->scene.line.dwellSeconds, 3.0);
    EXPECT_TRUE(parsed.options->replayPath.empty());
    EXPECT_EQ(parsed.options->tcpPort, kDefaultTcpPort);
}

TEST(SimOptions, SceneCycleAndReplayOptionsAreReadAndCheckedTheirRange) {
    // One --scene word carries several settings, separated by commas, each a key and a value.
    const OptionsParse parsed = parseOptions({"--scene", "surfaces=6,dwell=0.5,noise=0.01,seed=9",
                                              "--cycle-ms", "0", "--replay", "r.csv"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SimOptions& o = *parsed.options;
    EXPECT_EQ(o.scene.line.surfaces, 6);
    EXPECT_DOUBLE_EQ(o.scene.line.dwellSeconds, 0.5);
    EXPECT_DOUBLE_EQ(o.scene.noise, 0.01);
    EXPECT_EQ(o.scene.seed, 9u);
    // Zero is the lower end of the accepted range 0..10000, not a sign that the option is absent.
    EXPECT_EQ(o.cycleMs, 0);
    EXPECT_EQ(o.replayPath, "r.csv");

    // The surface counts 0 and 7 lie just outside 1..6 and so pin both ends of the range.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } const cases[] = {
        {{"--scene", "surfaces=0"}, "scene surfaces must lie in 1..6"},
        {{"--scene", "surfaces=7"}, "scene surfaces must lie in 1..6"},
        {{"--scene", "dwell=-1"}, "scene dwell must lie in 0..3600 seconds"},
        {{"--scene", "period=12"}, "unknown scene key 'period' (seed, noise, surfaces, dwell)"},
        {{"--cycle-ms", "-1"}, "option --cycle-ms expects milliseconds 0..10000, got '-1'"},
        {{"--replay", ""}, "option --replay expects a file, got ''"},
    };
    for (const Case& c : cases) {
        const OptionsParse bad = parseOptions(c.args);
        EXPECT_FALSE(bad.options) << c.args.back();
        EXPECT_EQ(bad.error, c.error);
    }
}

TEST(SimOptions, ValuesFollowAsTheNextWordOrAfterAnEqualsSign) {
    const OptionsParse parsed =
        parseOptions({"--tcp=0", "--serial", "4321", "--fault=no-reply:3", "--fault",
                      "late-reply=50", "--pixels=-5", "--cycle-ms", "20", "--cycle-ms=30"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SimOptions& o = *parsed.options;
    EXPECT_EQ(o.tcpPort, 0);
    EXPECT_EQ(o.identity.serialNumber, 4321);
    EXPECT_EQ(o.identity.pixelCount, -5);
    EXPECT_EQ(o.cycleMs, 30);  // the last of a repeated option counts
    // Repeated faults add up, in the order given, whereas a repeated --cycle-ms replaces the
    // earlier value.
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].everyN, 3u);

    // Messages name the option without its value, so "-bogus=1" is reported as -bogus. After a
    // bare "--" words no longer count as options, which makes "--tcp" an unexpected argument.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } const cases[] = {
        {{"--bogus", "1"}, "unknown option --bogus"},
        {{"--tcp=5000", "-x"}, "unknown option -x"},
        {{"-bogus=1"}, "unknown option -bogus"},
        {{"--tcp"}, "option --tcp needs a value"},
        {{"--version=2"}, "option --version takes no value"},
        {{"--tcp=70000"}, "option --tcp expects a port 0..65535, got '70000'"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--", "--tcp", "0"}, "unexpected argument '--tcp'"},
    };
    for (const Case& c : cases) {
        const OptionsParse bad = parseOptions(c.args);
        EXPECT_FALSE(bad.options) << c.args.front();
        EXPECT_EQ(bad.error, c.error) << c.args.front();
    }
    // Asking for help is a successful parse with a flag set, not an error.
    EXPECT_TRUE(parseOptions({"-h"}).options->help);
    EXPECT_TRUE(parseOptions({"--help"}).options->help);
}

TEST(SimOptions, HelpSaysHowASecondClientAndADamagedRequestAreAnswered) {
    const std::string help = usageText();
    EXPECT_NE(help.find("closed at once: the sensor is busy"), std::string::npos);
    EXPECT_NE(help.find("data CRC is wrong gets error"), std::string::npos);
    EXPECT_NE(help.find("4 matt paper"), std::string::npos);
    EXPECT_NE(help.find("surface N"), std::string::npos);
}

}  // namespace
}  // namespace kavrel::sim
