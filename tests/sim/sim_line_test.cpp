// The simulator as a sensor on a production line, driven end to end through kavrelctl: the
// surfaces are recognised once taught, a recorded session is replayed cycle by cycle, and a
// second client learns at once that the sensor is busy.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/config/byte_view.h"
#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"
#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel::sim::testing {
namespace {

using kavrel::testing::runKavrelctl;
using kavrel::testing::TempDir;

using namespace std::chrono_literals;

// Surface N is taught into row N, so one number serves as the surface, the row and the expected
// text in the CSV.
constexpr int kSurfaces = 4;
constexpr int kResultsPerSurface = 40;

// The simulators here are started with --tcp 0, so the port has to be asked of the running
// process.
std::string tcpOf(const SimProcess& sim) {
    return "127.0.0.1:" + std::to_string(sim.tcpPort());
}

// Binary mode keeps the carriage returns that setCalcMode searches for. A file that cannot be
// opened yields an empty string, which the caller's own checks then have to catch.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at the newline, so a carriage return before it stays at the end of the last field. A
// final newline adds no empty line: a header and 40 results give 41 entries.
std::vector<std::string> linesOf(const std::string& path) {
    std::istringstream in(fileText(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An empty field between two commas is kept, so column numbers stay in step, but one after a final
// comma is dropped: "a,,b," gives "a", "" and "b". Quotes have no meaning here.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// Writes SET0 with `calcMode` to the sensor's RAM the way a user does it with kavrelctl: read
// both sets into a file, change the mode, write SET0 back.
void setCalcMode(const SimProcess& sim, const TempDir& dir, int calcMode) {
    const std::string file = dir.file("sets.ini");
    ASSERT_EQ(runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", file}).exit, 0);
    std::string text = fileText(file);
    // The search stops at the first match, so the edit relies on SET0 standing ahead of SET1 in
    // the file.
    const auto at = text.find("Calc-Mode = ");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the key up to the carriage return, so a value of any length is exchanged and the
    // line ending survives: with 11, "Calc-Mode = 3\r" becomes "Calc-Mode = 11\r".
    text.replace(at, text.find('\r', at) - at, "Calc-Mode = " + std::to_string(calcMode));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before kavrelctl reads it.
    std::ofstream(file, std::ios::binary) << text;
    ASSERT_EQ(
        runKavrelctl({"push", "--tcp", tcpOf(sim), "--to", "ram", "-i", file, "--set", "0"}).exit,
        0);
    // Pulling into the same file overwrites the edited text, so the check below sees what the
    // sensor holds. The carriage return in the searched text keeps mode 1 from matching 11.
    ASSERT_EQ(runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", file}).exit, 0);
    ASSERT_NE(fileText(file).find("Calc-Mode = " + std::to_string(calcMode) + "\r"),
              std::string::npos);
}

// The calculation mode of SET0: the sensor's own (FREQ/AMPL + EXPT) when none is given.
class LineRecognitionTest : public ::testing::TestWithParam<int> {};

// All surfaces are taught before the first one is run, so during recognition each has to win
// against the rows of the other three.
TEST_P(LineRecognitionTest, EachHeldSurfaceIsRecognisedAsTheRowItWasTaughtInto) {
    TempDir dir;
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    if (GetParam() >= 0) setCalcMode(sim, dir, GetParam());

    for (int surface = 1; surface <= kSurfaces; ++surface) {
        // rfind with position 0 tests for a prefix: the reply may go on after "ok surface", but
        // has to begin with it.
        ASSERT_EQ(sim.control("surface " + std::to_string(surface)).rfind("ok surface", 0), 0u);
        const auto teach = runKavrelctl(
            {"teach", "--tcp", tcpOf(sim), "--set", "0", "--row", std::to_string(surface)});
        ASSERT_EQ(teach.exit, 0) << teach.out;
        EXPECT_EQ(teach.lastStatus(), "TEACH new spectrum ... -> Ok!");
    }

    for (int surface = 1; surface <= kSurfaces; ++surface) {
        SCOPED_TRACE("surface " + std::to_string(surface));
        sim.control("surface " + std::to_string(surface));
        const std::string csv = dir.file("run" + std::to_string(surface) + ".csv");
        const auto run = runKavrelctl({"run", "--tcp", tcpOf(sim), "--cycles",
                                       std::to_string(kResultsPerSurface), "--csv", csv});
        ASSERT_EQ(run.exit, 0) << run.out;
        const auto lines = linesOf(csv);
        ASSERT_EQ(lines.size(), kResultsPerSurface + 1u);
        // Pins the column order that the loop relies on when it reads the row from field 2.
        ASSERT_EQ(lines[0].rfind("time,cycle,row,", 0), 0u);
        int recognised = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const auto fields = fieldsOf(lines[i]);
            // Field 11, the state of output A, is the highest index read below, hence at least 12
            // fields.
            ASSERT_GE(fields.size(), 12u);
            const std::string& row = fields[2];
            if (row == std::to_string(surface)) {
                ++recognised;
                EXPECT_EQ(fields[11], "1") << "output A lights on a match: " << lines[i];
            } else {
                // A single cycle may go unrecognised, but then it has to report no row at all and
                // leave the output dark; another surface's row is an error.
                EXPECT_EQ(row, "none") << "recognised as another surface's row: " << lines[i];
                EXPECT_EQ(fields[11], "0") << lines[i];
            }
        }
        // 40 * 9 / 10 is 36, so up to four cycles per surface may end as "none".
        EXPECT_GE(recognised, kResultsPerSurface * 9 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(CalcModes, LineRecognitionTest, ::testing::Values(-1, 11),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so -1 gets a word of its own while 11 becomes "Mode11".
                             return param.param < 0 ? std::string("SensorDefault")
                                                    : "Mode" + std::to_string(param.param);
                         });

TEST(LineReplay, AVideoRecordingComesBackCycleByCycle) {
    TempDir dir;
    const std::string recording = dir.file("recording.csv");
    const std::string replayed = dir.file("replayed.csv");
    constexpr int kCycles = 30;
    {
        // A short dwell: the recording crosses change-overs, so its cycles differ.
        SimProcess line({"--tcp", "0", "--scene", "dwell=0.1"});
        ASSERT_TRUE(line.ready());
        const auto video = runKavrelctl({"video", "--tcp", tcpOf(line), "--cycles",
                                         std::to_string(kCycles), "--csv", recording});
        ASSERT_EQ(video.exit, 0) << video.out;
    }
    // The recording simulator has ended with the block above, so whatever this one serves comes
    // from the file.
    SimProcess replay({"--tcp", "0", "--replay", recording});
    ASSERT_TRUE(replay.ready());
    const auto video = runKavrelctl(
        {"video", "--tcp", tcpOf(replay), "--cycles", std::to_string(kCycles), "--csv", replayed});
    ASSERT_EQ(video.exit, 0) << video.out;

    const auto before = linesOf(recording);
    const auto after = linesOf(replayed);
    ASSERT_EQ(before.size(), kCycles + 1u);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    const auto header = fieldsOf(before[0]);
    // 18 + 256 + 128 makes 402 columns. The names also label mismatches in the loop below, which
    // indexes the header by column.
    ASSERT_EQ(header.size(), 18u + 256u + 128u);
    // From the row on: after the time and the cycle, which are the replay's own.
    const auto results = [](const std::string& line) {
        // The inner find gives the first comma, the outer one the second: "0.1,5,none,20" becomes
        // ",none,20".
        return line.substr(line.find(',', line.find(',') + 1));
    };
    std::size_t differentCycles = 0;
    for (std::size_t cycle = 1; cycle < before.size(); ++cycle) {
        // Every column: the features, the video and the spectrum, and the evaluation of the
        // features against the same teach table.
        const auto recorded = fieldsOf(before[cycle]);
        const auto served = fieldsOf(after[cycle]);
        ASSERT_EQ(served.size(), recorded.size());
        // Column 0, the time, depends on when the run took place and is left out; the cycle number
        // in column 1 is compared too.
        for (std::size_t column = 1; column < recorded.size(); ++column)
            EXPECT_EQ(served[column], recorded[column])
                << "cycle " << cycle << ", column " << header[column];
        // The first cycle has no predecessor but the header, so 30 cycles give 29 comparisons, of
        // which at least 21 have to differ.
        if (cycle > 1 && results(before[cycle]) != results(before[cycle - 1])) ++differentCycles;
    }
    EXPECT_GT(differentCycles, 20u);  // the replay follows the recording, not one cycle

    // The recording loops: the cycle after the last is the first again.
    FrameClient c = FrameClient::tcp(replay.tcpPort());
    const auto next = c.exchange(ORDER_RUN_RESULT, 0);
    ASSERT_TRUE(next && next->data.size() == 90u);
    const auto result = recordFromBytes<RunResult>(next->data);
    const auto first = fieldsOf(before[1]);
    // The record holds the frequency as an integer ten times the CSV value: "20.5" has to match
    // 205. Rounding absorbs the floating-point error of the product.
    EXPECT_EQ(result.freq, std::lround(std::stod(first[3]) * 10.0));
    EXPECT_EQ(std::to_string(result.ampl), first[4]);
    EXPECT_EQ(std::to_string(result.vlen), first[6]);
}

TEST(LineReplay, AFileThatCannotBeReplayedStopsTheStart) {
    TempDir dir;
    std::ofstream(dir.file("bad.csv")) << "cycle,row,freq\n1,none,20\n";
    SimProcess sim(std::vector<std::string>{"--tcp", "0", "--replay", dir.file("bad.csv")});
    EXPECT_FALSE(sim.ready());
    // The process has given up by itself, so terminate reports its own exit status 1 where an
    // orderly stop gives 0.
    EXPECT_EQ(sim.terminate(), 1);
}

TEST(LineReplay, AReplayFileTooLargeOrNoFileAtAllStopsTheStartAtOnce) {
    TempDir dir;
    const std::string sparse = dir.file("huge.csv");
    std::ofstream(sparse) << "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power\n";
    // Extends the file to 1 GiB of zero bytes. Where the file system supports holes, this takes
    // hardly any disk space.
    std::filesystem::resize_file(sparse, 1ULL << 30);
    // /dev/zero has no end, so a loader that read until end of file would never come back.
    for (const std::string& path : {sparse, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        SimProcess sim(std::vector<std::string>{"--tcp", "0", "--replay", path});
        EXPECT_FALSE(sim.ready());
        EXPECT_EQ(sim.terminate(), 1);
    }
}

TEST(LineClients, ASecondClientLearnsAtOnceThatTheSensorIsBusy) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    FrameClient holder = FrameClient::tcp(sim.tcpPort());
    // The completed exchange proves that the first connection is being served before the second
    // client arrives.
    ASSERT_TRUE(holder.exchange(ORDER_ECHO, 0));

    const auto second = runKavrelctl({"identify", "--tcp", tcpOf(sim)});
    EXPECT_EQ(second.exit, 4);
    EXPECT_EQ(second.lastStatus(),
              "kavrelctl: the sensor closed the connection at once: another program may hold it")
        << second.err;
    // A timeout message would mean that the client had waited for an answer instead of noticing
    // the closed connection.
    EXPECT_EQ(second.err.find("TIMEOUT!"), std::string::npos) << second.err;

    // The first client is still served, and once it has left the next one is.
    EXPECT_EQ(holder.exchange(ORDER_ECHO, 0)->header.argument, 1234);
    // The sensor has to be given up first, or the next identify would be turned away like the
    // second client.
    holder.close();
    const auto after = runKavrelctl({"identify", "--tcp", tcpOf(sim)});
    EXPECT_EQ(after.exit, 0) << after.out;
}

}  // namespace
}  // namespace kavrel::sim::testing
