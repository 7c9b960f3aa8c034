// What the window writes besides its configuration (graph pictures, the wire trace, parameter and
// hardware-information files) is checked as it is written, and a parameter file as it is read: a
// write or read that fails says so in the last-command line with the file and why, the status line
// shows its own text for the step, and nothing claims success.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "core/ini/ini_file.h"
#include "qcustomplot.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

namespace fs = std::filesystem;

QString lastCommand(MainWindow& w) {
    return control<QLineEdit>(w, "STRINGlastCommand")->text();
}

// The graph's own context-menu entry, as the user picks it after a right-click.
void saveGraphAs(MainWindow& w, const char* graph) {
    // The entry is found by its text, so renaming it in the window has to be followed here. The
    // dialog's answer has to be queued beforehand, as trigger() runs the action at once. FAIL ends
    // only this helper, not the calling test.
    for (QAction* action : control<QCustomPlot>(w, graph)->actions())
        if (action->text() == "Save graph as PNG ...") return action->trigger();
    FAIL() << graph << " has no entry \"Save graph as PNG ...\"";
}

// The simulated write failure is set through a free function and outlasts the test that set it.
// The destructor switches it off even when an assertion leaves the test early, so later tests can
// write again.
struct WriteFailureOff {
    ~WriteFailureOff() { setIniWriteFailureAfterBytes(std::nullopt); }
};

// Goes through a good save, a missing folder and a disk that is full after 100 bytes. In the
// failing cases the message has to name the file, and nothing may remain under its name.
TEST(FileWrites, AGraphPictureIsWrittenWholeOrReportedAsNotWritten) {
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    const WriteFailureOff restore;

    struct Case {
        const char* name;
        std::string path;
        std::optional<std::size_t> diskFullAfter;
        const char* said;  // in the last-command line; nothing: saved
    };
    const std::vector<Case> cases = {
        {"saved", s.dir.file("spectrum.png"), std::nullopt, nullptr},
        {"no such folder", s.dir.file("gone/spectrum.png"), std::nullopt, "could not be saved"},
        {"disk full", s.dir.file("full.png"), 100, "could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case: nullopt turns the failure off, so a limit from one case does
        // not carry over to the next.
        setIniWriteFailureAfterBytes(c.diskFullAfter);
        s.dialogs.fileAnswers.push_back({2, c.path});
        saveGraphAs(w, "GRAPHSpectra");
        const QString said = lastCommand(w);
        if (c.said) {
            EXPECT_TRUE(said.contains(QString::fromStdString(c.path))) << said.toStdString();
            EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
            EXPECT_TRUE(said.contains("failed")) << said.toStdString();
            EXPECT_FALSE(fs::exists(c.path));
        } else {
            EXPECT_FALSE(said.contains("failed")) << said.toStdString();
            // A PNG file starts with the byte 0x89 followed by the letters PNG. The hex escape
            // ends before the P, which is not a hex digit.
            EXPECT_EQ(s.readFile(c.path).substr(0, 4), "\x89PNG");
        }
        // Nothing half-written stays beside it.
        for (const auto& entry : fs::directory_iterator(s.dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
    }
}

// Checks two rules for links. At the default name a planted link is replaced by a real file, so
// precious.txt keeps its text. A file the user has chosen is written through its link, which stays
// a link.
TEST(FileWrites, TheDefaultTraceReplacesALinkAtItsNameAndAChosenOneWritesThroughIt) {
    WindowSession s;
    const auto sim = startSimulator();
    ASSERT_TRUE(sim && sim->ready());
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    QCheckBox* trace = control<QCheckBox>(w, "CHECKwireTrace");
    const fs::path beside = fs::path(s.state.stateDir) / "KAVREL-Zezir-wire-trace.txt";
    const std::string precious = s.dir.file("precious.txt");
    testing::writeBytes(precious, "keep me");
    // The link has to be in place before tracing is switched on, since that is when the window
    // opens the default file.
    fs::create_symlink(precious, beside);

    trace->click();
    connectOverTcp(s, sim->tcpPort());
    // This second click ends the trace, so the file is finished before it is read below.
    trace->click();
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(beside)));
    EXPECT_NE(s.readFile(beside.string()).find("ORDER_ECHO"), std::string::npos);
    EXPECT_EQ(s.readFile(precious), "keep me");

    const std::string target = s.dir.file("my-trace-target.txt");
    const std::string chosen = s.dir.file("my-trace.txt");
    // The target does not exist yet; writing through the dangling link has to create it.
    fs::create_symlink(target, chosen);
    s.dialogs.fileAnswers.push_back({2, chosen});
    control<QPushButton>(w, "CBTNtraceFile")->click();
    trace->click();
    control<QPushButton>(w, "BTNGet")->click();
    trace->click();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(chosen)));
    EXPECT_NE(s.readFile(target).find("ORDER_"), std::string::npos);
}

// On Linux /dev/full can be opened, but writes to it fail with "No space left on device". The
// failure therefore shows up in writing rather than in opening, and the window has to untick the
// box and stop tracing by itself.
TEST(FileWrites, ATraceOnAFullDeviceIsReportedAndUnticked) {
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    QCheckBox* trace = control<QCheckBox>(w, "CHECKwireTrace");
    s.dialogs.fileAnswers.push_back({2, "/dev/full"});
    control<QPushButton>(w, "CBTNtraceFile")->click();
    trace->click();
    EXPECT_FALSE(trace->isChecked());
    EXPECT_FALSE(w.link().tracing());
    const QString said = lastCommand(w);
    EXPECT_TRUE(said.contains("WIRE TRACE failed")) << said.toStdString();
    EXPECT_TRUE(said.contains("/dev/full")) << said.toStdString();
    EXPECT_TRUE(said.contains("No space left on device")) << said.toStdString();
}

// A file that cannot be written: where it could not go, and the reason the system gives.
struct WriteFailure {
    const char* name;
    const char* file;  // in the session's folder
    std::optional<std::size_t> diskFullAfter;
    const char* reason;
};

const std::vector<WriteFailure> kWriteFailures = {
    {"no such folder", "gone/out.ini", std::nullopt, "No such file or directory"},
    {"a folder", "a-folder", std::nullopt, "Is a directory"},
    {"disk full", "full.ini", 100, "No space left on device"},
};

// Checks the three parts of a failure message: the command at the start, the file, and the reason.
// An empty path, as for a cancelled dialog, is contained in any text, so that check then passes by
// itself.
void expectFailureSaid(MainWindow& w, const char* command, const std::string& path,
                       const char* reason) {
    const QString said = lastCommand(w);
    EXPECT_TRUE(said.startsWith(QString(command) + " failed: ")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(path))) << said.toStdString();
    EXPECT_TRUE(said.contains(reason)) << said.toStdString();
}

// Tries the failures one after another in the same window, then saves to the path that failed with
// a full disk. That last save has to succeed, which shows that an earlier failure leaves nothing
// behind that blocks the next attempt.
TEST(FileWrites, AParameterFileThatCannotBeWrittenShowsTheSavingFailedAndSaysWhy) {
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    const WriteFailureOff restore;
    control<QRadioButton>(w, "RBTFile")->click();
    fs::create_directory(s.dir.file("a-folder"));
    for (const WriteFailure& c : kWriteFailures) {
        SCOPED_TRACE(c.name);
        const std::string path = s.dir.file(c.file);
        setIniWriteFailureAfterBytes(c.diskFullAfter);
        const bool exists = fs::exists(path);
        // The first number is the dialog's result: 1 for a path that already exists, 2 for a new
        // one. An existing path also needs a queued confirmation, which is pushed only then, so
        // that no unused answer is left for a later question.
        s.dialogs.fileAnswers.push_back({exists ? 1 : 2, path});
        if (exists) s.dialogs.confirmAnswers.push_back(true);
        control<QPushButton>(w, "BTNSend")->click();
        EXPECT_EQ(w.statusLine(), "Parameter saving to file failed!");
        expectFailureSaid(w, "SEND", path, c.reason);
        EXPECT_FALSE(fs::is_regular_file(path));
    }
    setIniWriteFailureAfterBytes(std::nullopt);
    const std::string path = s.dir.file("full.ini");
    s.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w, "BTNSend")->click();
    EXPECT_EQ(w.statusLine(), "Parameter saved to file!");
    EXPECT_EQ(lastCommand(w), "SEND: Parameter saved to file!");
}

// However the read fails, the configuration must be the same as before. Getting from a file is
// therefore all or nothing: a rejected file does not leave some of its values behind.
TEST(FileWrites, AParameterFileThatCannotBeReadShowsNotReadAndSaysWhy) {
    WindowSession s;
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    control<QRadioButton>(w, "RBTFile")->click();
    fs::create_directory(s.dir.file("a-folder"));
    {
        // The length is given explicitly because the text contains a zero byte: seven characters
        // for [PSET0], the zero and one more byte make 9. Without it the string would end at the
        // zero.
        std::ofstream(s.dir.file("binary.ini"), std::ios::binary)
            << std::string("[PSET0]\0\x01", 9);
    }
    { std::ofstream(s.dir.file("foreign.ini")) << "[Window]\nwidth = 3\n"; }
    { std::ofstream(s.dir.file("huge.ini")) << "[PSET0]\n"; }
    // Growing the file fills it with zero bytes, which would also make it a binary file. The
    // expected reason is the size, so the size has to be checked before the content.
    fs::resize_file(s.dir.file("huge.ini"), kMaxIniFileSize + 1);

    struct Case {
        const char* name;
        const char* file;  // in the session's folder; nothing: the dialog is cancelled
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"cancelled", nullptr, "Parameter not read from file!"},
        {"missing", "missing.ini", "No such file or directory"},
        {"a folder", "a-folder", "not a regular file"},
        {"a binary file", "binary.ini", "not a text file"},
        {"over the limit", "huge.ini", "larger than"},
        {"another program's file", "foreign.ini", "Not a KAVREL parameter file"},
    };
    // A full copy taken before the first attempt, against which the configuration is compared
    // after every case.
    const SensorConfiguration before = s.state.config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file ? s.dir.file(c.file) : std::string();
        // Result 0 with an empty path stands for a cancelled dialog, 1 for a chosen file. The
        // missing file also gets 1, so that the window has to find out for itself that it cannot
        // be read.
        s.dialogs.fileAnswers.push_back({c.file ? 1 : 0, path});
        control<QPushButton>(w, "BTNGet")->click();
        EXPECT_EQ(w.statusLine(), "Parameter not read from file!");
        expectFailureSaid(w, "GET", path, c.reason);
        EXPECT_EQ(s.state.config, before);
    }
}

// Unlike saving parameters, this command first talks to the sensor, so it needs a connected
// simulator. The status line reports the exchange and the last-command line reports the file, so
// one shows success while the other shows a failure.
TEST(FileWrites, AHardwareInformationFileThatCannotBeWrittenIsReported) {
    WindowSession s;
    const auto sim = startSimulator();
    ASSERT_TRUE(sim && sim->ready());
    s.writeConfig(kNoSensorConfig);
    s.start();
    MainWindow& w = s.window();
    connectOverTcp(s, sim->tcpPort());
    ASSERT_EQ(s.state.tcpConnectResult, 1);
    const WriteFailureOff restore;
    fs::create_directory(s.dir.file("a-folder"));
    for (const WriteFailure& c : kWriteFailures) {
        SCOPED_TRACE(c.name);
        const std::string path = s.dir.file(c.file);
        setIniWriteFailureAfterBytes(c.diskFullAfter);
        s.dialogs.fileAnswers.push_back({fs::exists(path) ? 1 : 2, path});
        control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
        // The exchange went well, and the status line says so; the file is the window's own.
        EXPECT_EQ(w.statusLine(), "Transmission [HW-INFO-FILE] successful!");
        expectFailureSaid(w, "GENERATE HW-INFO-FILE", path, c.reason);
        EXPECT_FALSE(fs::is_regular_file(path));
    }

    setIniWriteFailureAfterBytes(std::nullopt);
    const std::string path = s.dir.file("HardwareInfoFile.ini");
    s.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    EXPECT_FALSE(lastCommand(w).contains("failed")) << lastCommand(w).toStdString();
    // The file is read back with the program's own reader, so the check covers not only that it
    // was written but also that it parses.
    IniDocument ini;
    EXPECT_TRUE(readIniFile(path, ini).ok());
}

}  // namespace
}  // namespace kavrel::test
