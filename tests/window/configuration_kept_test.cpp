// The configuration file that start-up could not read is never replaced at close, the user is
// told so, and ACCEPT SETTINGS may replace it once confirmed; a configuration file that is a
// symbolic link stays one; a stored place and size are brought onto the screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <filesystem>

#include "core/ini/ini_file.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

namespace fs = std::filesystem;

// The added line has no section header of its own, so it belongs to the section the base text ends
// in.
const std::string kPlaced = std::string(kNoSensorConfig) + "RS232 BAUDRATE = 2\r\n";

QString lastCommand(WindowSession& s) {
    return control<QLineEdit>(s.window(), "STRINGlastCommand")->text();
}

// The overload with an error code does not throw for a missing file but gives the largest possible
// number as its size, so a deleted file compares as different too.
std::string sizeAndText(const std::string& path) {
    std::error_code error;
    return std::to_string(fs::file_size(path, error)) + ":" + testing::readBytes(path);
}

// One way to make the file unreadable, with the part of the message that must name the cause.
struct UnreadCase {
    const char* name;
    // Makes the configuration file at `path` one that start-up cannot read.
    std::function<void(const std::string& path)> make;
    const char* reason;
};

// The order matters: the test for ACCEPT SETTINGS uses the first entry.
const std::vector<UnreadCase>& unreadCases() {
    static const std::vector<UnreadCase> cases = {
        {"over the limit",
         [](const std::string& path) {
             // The file must exist before it can be resized. Growing it to one byte past the
             // limit, 16777217 bytes, tests the boundary itself.
             testing::writeBytes(path, kPlaced);
             fs::resize_file(path, kMaxIniFileSize + 1);
         },
         "larger than 16777216 bytes"},
        {"binary",
         [](const std::string& path) {
             // The explicit length is needed because a plain literal would end at its first null
             // byte and add nothing.
             testing::writeBytes(path, kPlaced + std::string("\0\x01\x02", 3));
         },
         "not a text file"},
    };
    return cases;
}

TEST(ConfigurationKept, AFileThatCouldNotBeReadIsNotReplacedAtClose) {
    for (const UnreadCase& c : unreadCases()) {
        SCOPED_TRACE(c.name);
        WindowSession s;
        // The file must be spoilt before start(), and its state noted before the program can touch
        // it.
        c.make(s.configPath);
        const std::string before = sizeAndText(s.configPath);
        s.start();
        const QString said = lastCommand(s);
        EXPECT_TRUE(said.contains(QString::fromStdString(s.configPath))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        EXPECT_TRUE(said.contains("not saved")) << said.toStdString();
        // A setting the user changes in this run.
        control<QSpinBox>(s.window(), "NUMrs232comport")->setValue(9);
        // Clears the start-up message, so that the "not saved" found below can only come from
        // closing.
        control<QLineEdit>(s.window(), "STRINGlastCommand")->clear();
        s.window().close();
        EXPECT_TRUE(lastCommand(s).contains("not saved")) << lastCommand(s).toStdString();
        // The message was read first because this ends the session; the file is compared
        // afterwards, when nothing more can write to it.
        s.close();
        EXPECT_EQ(sizeAndText(s.configPath), before);
    }
}

TEST(ConfigurationKept, AcceptSettingsReplacesTheUnreadFileOnlyOnceConfirmed) {
    const auto sim = startSimulator();
    ASSERT_TRUE(sim && sim->ready());
    WindowSession s;
    // The spoilt file is in place before start-up; the connection made afterwards is what enables
    // the button.
    unreadCases().front().make(s.configPath);
    const std::string before = sizeAndText(s.configPath);
    s.start();
    connectOverTcp(s, sim->tcpPort());
    QPushButton* accept = control<QPushButton>(s.window(), "CBTNAcceptComSetting");
    ASSERT_TRUE(accept->isEnabled());

    // Assigning replaces the whole list, so exactly one answer is ready for the next click. The
    // first click is declined and must leave the file as it was.
    s.dialogs.confirmAnswers = {false};
    accept->click();
    ASSERT_EQ(s.dialogs.confirmTexts.size(), 1u);
    EXPECT_NE(s.dialogs.confirmTexts[0].find(s.configPath), std::string::npos);
    EXPECT_EQ(sizeAndText(s.configPath), before);
    EXPECT_TRUE(lastCommand(s).contains("not saved")) << lastCommand(s).toStdString();

    s.dialogs.confirmAnswers = {true};
    accept->click();
    IniDocument ini;
    // Reading succeeds now, which shows that the oversized contents were replaced as a whole and
    // not merely edited.
    ASSERT_TRUE(readIniFile(s.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("CONNECTION", "COMM TYPE").value, 1);
    EXPECT_EQ(ini.getString("CONNECTION", "PORT NUMBER"), std::to_string(sim->tcpPort()));
    EXPECT_TRUE(lastCommand(s).contains("saved to")) << lastCommand(s).toStdString();

    // From now on the file is the program's own again: the close writes it without a question.
    control<QSpinBox>(s.window(), "NUMrs232comport")->setValue(11);
    s.close();
    ASSERT_TRUE(readIniFile(s.configPath, ini).ok());
    EXPECT_EQ(ini.getInt("CONNECTION", "RS232 PORT").value, 11);
    // One question for each of the two clicks, and none for the close.
    EXPECT_EQ(s.dialogs.confirmTexts.size(), 2u);
}

TEST(ConfigurationKept, ALinkedConfigurationFileStaysALinkAndItsTargetGetsTheSettings) {
    WindowSession s;
    fs::create_directory(s.dir.path() / "settings");
    // The target lies in another folder than the link, so settings written beside the link would
    // not be found in it.
    const fs::path target = s.dir.path() / "settings" / "mine.ini";
    testing::writeBytes(target.string(), kPlaced);
    fs::create_symlink(target, s.configPath);
    s.start();
    control<QSpinBox>(s.window(), "NUMrs232comport")->setValue(12);
    s.close();
    // symlink_status looks at the link itself, whereas status would follow it to the target. A
    // save that renamed a new file over the path would turn the link into a plain file and fail
    // here.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(s.configPath)));
    EXPECT_EQ(fs::read_symlink(s.configPath), target);
    IniDocument ini;
    ASSERT_TRUE(readIniFile(target.string(), ini).ok());
    EXPECT_EQ(ini.getInt("CONNECTION", "RS232 PORT").value, 12);
}

TEST(ConfigurationKept, AStoredPlaceAndSizeAreBroughtOntoTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected places assume a screen wider than the 1000 pixel windows below.
    ASSERT_GE(area.width(), 1280) << "run with the screen of screen_1280x800.json";
    struct Case {
        const char* name;
        int x, y, width, height;
        QRect expected;
    };
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. For an area of 1280
    // x 800 at the origin, "far off" ends at x 0 and y 800 - 640 = 160, and "beyond the right
    // edge" at x 1280 - 1000 = 280. Sizes that fit are kept, and the huge one shrinks to the area.
    const std::vector<Case> cases = {
        {"fits", 40, 30, 1000, 640, QRect(40, 30, 1000, 640)},
        {"huge", 40, 30, 100000, 100000, area},
        {"far off", -5000, 99999, 1000, 640,
         QRect(area.left(), area.bottom() + 1 - 640, 1000, 640)},
        {"beyond the right edge", area.right() - 100, 30, 1000, 640,
         QRect(area.right() + 1 - 1000, 30, 1000, 640)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSession s;
        s.writeConfig(std::string(kNoSensorConfig) +
                      "\r\n[APPLICATION]\r\nPanel max = 0\r\nPanel pos. x = " +
                      std::to_string(c.x) + "\r\nPanel pos. y = " + std::to_string(c.y) +
                      "\r\nPanel width = " + std::to_string(c.width) +
                      "\r\nPanel height = " + std::to_string(c.height) + "\r\n");
        s.start();
        EXPECT_EQ(QRect(s.window().pos(), s.window().size()), c.expected);
        EXPECT_TRUE(area.contains(QRect(s.window().pos(), s.window().size())));
    }
}

// As the program is used: started as a user who may not read the file that root left in a
// folder the user may write, closed by SIGTERM. The file stays byte for byte as it was.
TEST(ConfigurationKept, AFileTheUserMayNotReadIsLeftAsItWas) {
    // Root may read any file whatever its mode, so the case needs a second user, and switching to
    // one needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the program as another user";
    testing::TempDir dir;
    // The folder is open to everyone so that the program could replace the file; the file's own
    // mode is what forbids reading it.
    fs::permissions(dir.path(), fs::perms::all);
    const std::string config = dir.file("KAVREL-Zezir.ini");
    testing::writeBytes(config, kPlaced);
    ::chmod(config.c_str(), 0600);
    const std::string before = sizeAndText(config);

    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All of these point into the temporary folder, because the other user cannot count on the
    // directories of the one running the test.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(name, QString::fromStdString(dir.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    // setpriv replaces itself with the program, so the process id stays the same and SIGTERM later
    // reaches the program.
    program.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups",
                              KAVREL_ZEZIR_BINARY, "--config", QString::fromStdString(config)});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Start-up has written its twiddle tables before the window comes up.
    QElapsedTimer clock;
    clock.start();
    // waitForFinished serves as a pause of up to 100 ms a round; after 20 seconds the loop gives
    // up.
    while (!fs::exists(dir.file("twiddle_float_64.h")) && clock.elapsed() < 20000)
        program.waitForFinished(100);
    ASSERT_TRUE(fs::exists(dir.file("twiddle_float_64.h")))
        << program.readAllStandardError().toStdString();
    // Leaves the window up to 1.5 seconds to come up after the tables are written.
    program.waitForFinished(1500);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    // A process killed by the signal would report a crash, so a normal exit with code 0 shows that
    // SIGTERM was handled as an orderly close.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(sizeAndText(config), before);
}

}  // namespace
}  // namespace kavrel::test
