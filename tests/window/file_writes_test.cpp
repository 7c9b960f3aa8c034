// What the window writes besides its configuration (graph pictures, the wire trace, the
// hardware-information file) is checked as it is written: a write that fails says so in the
// last-command line with the file, and nothing claims success.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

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
    for (QAction* action : control<QCustomPlot>(w, graph)->actions())
        if (action->text() == "Save graph as PNG ...") return action->trigger();
    FAIL() << graph << " has no entry \"Save graph as PNG ...\"";
}

struct WriteFailureOff {
    ~WriteFailureOff() { setIniWriteFailureAfterBytes(std::nullopt); }
};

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
            EXPECT_EQ(s.readFile(c.path).substr(0, 4), "\x89PNG");
        }
        // Nothing half-written stays beside it.
        for (const auto& entry : fs::directory_iterator(s.dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
    }
}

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
    fs::create_symlink(precious, beside);

    trace->click();
    connectOverTcp(s, sim->tcpPort());
    trace->click();
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(beside)));
    EXPECT_NE(s.readFile(beside.string()).find("ORDER_ECHO"), std::string::npos);
    EXPECT_EQ(s.readFile(precious), "keep me");

    const std::string target = s.dir.file("my-trace-target.txt");
    const std::string chosen = s.dir.file("my-trace.txt");
    fs::create_symlink(target, chosen);
    s.dialogs.fileAnswers.push_back({2, chosen});
    control<QPushButton>(w, "CBTNtraceFile")->click();
    trace->click();
    control<QPushButton>(w, "BTNGet")->click();
    trace->click();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(chosen)));
    EXPECT_NE(s.readFile(target).find("ORDER_"), std::string::npos);
}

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
    setIniWriteFailureAfterBytes(100);
    const std::string path = s.dir.file("HardwareInfoFile.ini");
    s.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    const QString said = lastCommand(w);
    EXPECT_TRUE(said.contains("GENERATE HW-INFO-FILE failed")) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(path))) << said.toStdString();
    EXPECT_TRUE(said.contains("No space left on device")) << said.toStdString();
    EXPECT_FALSE(fs::exists(path));

    setIniWriteFailureAfterBytes(std::nullopt);
    s.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w, "CBTNGenerateHardwareInfo")->click();
    EXPECT_FALSE(lastCommand(w).contains("failed")) << lastCommand(w).toStdString();
    IniDocument ini;
    EXPECT_TRUE(readIniFile(path, ini).ok());
}

}  // namespace
}  // namespace kavrel::test
