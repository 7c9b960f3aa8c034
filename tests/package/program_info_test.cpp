// Runs the three programs with --version and --help as a shell, a package's man page generator or
// a script on a server would: with no display at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program_version.h"
#include "support/temp_dir.h"

extern char** environ;

namespace kavrel {
namespace {

using testing::readBytes;
using testing::TempDir;

struct Program {
    const char* name;
    const char* path;
};

// Names the case in test listings instead of dumping the struct's bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

const Program kPrograms[] = {
    {"kavrel-zezir", KAVREL_ZEZIR_PATH},
    {"kavrel-sim", KAVREL_SIM_PATH},
    {"kavrelctl", KAVRELCTL_PATH},
};

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The environment without anything that points Qt at a display or a stand-in for one, and with
// the `extra` entries ("QT_QPA_PLATFORM=offscreen").
std::vector<char*> environmentWithoutDisplay(std::vector<std::string>& extra) {
    std::vector<char*> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const bool display = text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
                             text.starts_with("QT_QPA_PLATFORM=");
        if (!display) kept.push_back(*entry);
    }
    for (std::string& entry : extra) kept.push_back(entry.data());
    kept.push_back(nullptr);
    return kept;
}

Outcome runWithoutDisplay(const Program& program, std::vector<std::string> args,
                          std::vector<std::string> extraEnvironment = {}) {
    const TempDir dir;
    const std::string outPath = dir.file("stdout.txt");
    const std::string errPath = dir.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The window program writes files into its working directory when it does start.
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    args.insert(args.begin(), program.path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env = environmentWithoutDisplay(extraEnvironment);
    Outcome outcome;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.path, &actions, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            outcome.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = readBytes(outPath);
    outcome.err = readBytes(errPath);
    return outcome;
}

// What git says of the source folder, or "" when it is no checkout of its own.
std::string gitOutput(const std::string& gitArgs) {
    const std::string command = "git -C '" KAVREL_SOURCE_DIR "' " + gitArgs + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) text += buffer;
    if (::pclose(pipe) != 0) return {};
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

class ProgramInfo : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramInfo, VersionNamesTheProgramAndTheVersionWithoutADisplay) {
    const Program& program = GetParam();
    const Outcome outcome = runWithoutDisplay(program, {"--version"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, std::string(program.name) + " " + kProgramVersion + "\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_P(ProgramInfo, HelpListsTheOptionsWithoutADisplay) {
    const Program& program = GetParam();
    const Outcome outcome = runWithoutDisplay(program, {"--help"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(program.name), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("--version"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ProgramInfo, ::testing::ValuesIn(kPrograms),
                         [](const auto& instance) {
                             std::string name = instance.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(ProgramVersion, IsTheProjectVersionWithTheCheckoutsRevision) {
    const std::string text = kProgramVersion;
    const std::string top = gitOutput("rev-parse --show-toplevel");
    const std::string revision = gitOutput("rev-parse --short=10 HEAD");
    if (top.empty() || revision.empty() ||
        std::filesystem::weakly_canonical(top) !=
            std::filesystem::weakly_canonical(KAVREL_SOURCE_DIR)) {
        EXPECT_EQ(text, KAVREL_PROJECT_VERSION);
        return;
    }
    const std::string expected = std::string(KAVREL_PROJECT_VERSION) + " (git " + revision;
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    const std::string_view rest = std::string_view(text).substr(expected.size());
    EXPECT_TRUE(rest == ")" || rest == "-dirty)") << text;
}

// Qt's own options are read by QApplication, after --help was answered; they must not turn a
// request for help into an error.
TEST(WindowProgramOptions, HelpIsAnsweredBesideQtsOwnOptions) {
    const Outcome outcome = runWithoutDisplay(kPrograms[0], {"-platform", "xcb", "--help"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("--config <file>"), std::string::npos) << outcome.out;
}

// kavrel-zezir FILE.ini opens the file once the window is up, as Open file... does: a file that
// was read is listed first among the recent parameter files in the configuration file written
// at the end; one that could not be read is not listed, and the program still starts.
TEST(WindowProgramOptions, AParameterFileNamedAtStartIsOpened) {
    const TempDir dir;
    const std::string parameters = dir.file("start.ini");
    testing::writeBytes(parameters, "[PSET0]\r\nCorr-Threshold = 55\r\n");
    const std::string notParameters = dir.file("other.ini");
    testing::writeBytes(notParameters, "[SOMETHING]\r\nkey = 1\r\n");
    const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen"};
    struct Case {
        std::string file;
        bool listed;
    };
    for (const Case& c : {Case{parameters, true}, Case{notParameters, false},
                          Case{dir.file("missing.ini"), false}}) {
        const std::string config = dir.file("config.ini");
        testing::writeBytes(config, "[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 200\r\n");
        const Outcome outcome = runWithoutDisplay(
            kPrograms[0], {"--config", config, "--exit-when-shown", c.file}, offscreen);
        EXPECT_EQ(outcome.exitCode, 0) << c.file << ": " << outcome.err;
        const std::string written = readBytes(config);
        EXPECT_EQ(written.find("FILE 1 = \"" + c.file + "\"") != std::string::npos, c.listed)
            << c.file << ":\n"
            << written;
    }
    // Named from the folder it was started in, the file is found even when the program then
    // works in its state folder. The program starts in a temporary folder beside `dir`.
    const std::string config = dir.file("config.ini");
    testing::writeBytes(config, "[CONNECTION]\r\nCOMM TYPE = 0\r\nRS232 PORT = 200\r\n");
    const std::string relative = "../" + dir.path().filename().string() + "/start.ini";
    const Outcome moved = runWithoutDisplay(
        kPrograms[0], {"--config", config, "--work-in-state-dir", "--exit-when-shown", relative},
        {"QT_QPA_PLATFORM=offscreen", "XDG_STATE_HOME=" + dir.file("state")});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_NE(readBytes(config).find("FILE 1 = \"" + parameters + "\""), std::string::npos)
        << readBytes(config);

    const Outcome two = runWithoutDisplay(kPrograms[0], {parameters, notParameters}, offscreen);
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_NE(two.err.find("at most one parameter file"), std::string::npos) << two.err;
}

}  // namespace
}  // namespace kavrel
