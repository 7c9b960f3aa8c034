#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QComboBox>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/acquisition/acquisition_cycle.h"
#include "core/state/app_state.h"
#include "sim/testing/sim_process.h"
#include "support/no_sensor_config.h"
#include "support/simulator_log.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "support/window_start.h"

namespace kavrel::test {

using testing::kNoSensorConfig;
using testing::loggedOrders;
using testing::LoggedRequest;
using testing::waitFor;
using testing::WhenReady;

// Answers the window's popups from a script and keeps what they asked.
class ScriptedDialogs : public Dialogs {
  public:
    std::deque<FileChoice> fileAnswers;
    std::deque<bool> confirmAnswers;
    // nullopt: the user cancels (or leaves the answer empty).
    std::deque<std::optional<std::string>> promptAnswers;
    std::vector<FileRequest> fileRequests;
    std::vector<std::string> confirmTexts;
    struct PromptAsked {
        std::string title;
        std::string text;
        int maxLength = 0;
    };
    std::vector<PromptAsked> prompts;
    std::vector<std::pair<std::string, std::string>> messages;
    // Runs while a message popup is up, to see the window as the user sees it behind the popup.
    std::function<void()> whileMessageShows;
    // Runs while a question is up, before it is answered.
    std::function<void()> whileConfirmShows;

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    std::optional<std::string> prompt(const std::string& title, const std::string& text,
                                      int maxLength) override;
    FileChoice selectFile(const FileRequest& request) override;
};

// The one control of this object name under `root`, found as the user finds it on screen. A
// missing control, one of another kind or a name that more than one control carries ends the
// test with the name instead of reaching a wrong or absent widget.
template <typename Widget>
Widget* control(QWidget& root, const char* name) {
    const QList<Widget*> found = root.findChildren<Widget*>(QString::fromLatin1(name));
    if (found.size() != 1)
        throw std::runtime_error(std::string("no single control ") + name + " (found " +
                                 std::to_string(found.size()) + ")");
    return found.front();
}

// The control on one page (the page's object name, "PagePa1"), for the names that several pages
// carry (TEXTsetName, CHKautoscale, the mode labels of the display pages).
template <typename Widget>
Widget* control(QWidget& root, const char* page, const char* name) {
    return control<Widget>(*control<QWidget>(root, page), name);
}

// The status line's text of a loop cycle that went well: its arrow turns with each cycle.
inline bool isLineOk(const QString& text) {
    return text == QString::fromLatin1(kLineOkRight.data(), kLineOkRight.size()) ||
           text == QString::fromLatin1(kLineOkLeft.data(), kLineOkLeft.size());
}

// The user types `text` into a cell of TABLEteach under `window` (row and column from 1) and
// commits it with Enter.
void typeIntoTeachCell(QWidget& window, int row, int column, const QString& text);

// The user picks the item of `value` from a ring.
inline void choose(QComboBox* ring, int value) {
    const int index = ring->findData(value);
    ASSERT_GE(index, 0) << ring->objectName().toStdString() << " has no item " << value;
    ring->setCurrentIndex(index);
    emit ring->activated(index);
}

// A started window with its own state, scripted dialogs and a temporary program directory.
class WindowSession {
  public:
    WindowSession();
    ~WindowSession();

    // Start-up with the configuration file of the temporary directory (written before, if any).
    void start();
    // Closes the window as its close box does (asking about unsent edits) and shuts down. The
    // end of a session closes without asking.
    void close();
    // Writes the configuration file start-up will read.
    void writeConfig(std::string_view text) const;
    std::string readFile(const std::string& path) const;

    MainWindow& window() { return *window_; }
    template <typename Widget = QWidget>
    Widget* control(const char* name) {
        return window_->findChild<Widget*>(QString::fromLatin1(name));
    }

    testing::TempDir dir;
    std::string configPath;
    // The port start-up connects to over TCP; the program's own unless a test starts its
    // simulator elsewhere.
    std::int32_t startTcpPort = kStartTcpPort;
    AppState state;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<MainWindow> window_;
};

// The connection page's log as the user reads it.
QString connectionLog(QWidget& window);
// The link events beside it, one line each without its time.
QString linkEvents(QWidget& window);
// STRINGlastCommand as the user reads it.
QString lastCommandLine(QWidget& window);

// A loop that a broken test never ends still ends: after a minute the test fails, the loop is
// told to stop and reconnect tries end.
std::unique_ptr<WhenReady> guardLoops(WindowSession& session);

// The shade that marks a control or cell whose edit has not been sent.
QColor unsentEditShade();

// A simulator on a free TCP port, with a pseudo-terminal when asked.
std::unique_ptr<sim::testing::SimProcess> startSimulator(const std::string& ptyPath = {},
                                                         const std::string& tcpPort = "0");

// A simulator on a free TCP port that logs every request it receives to `logPath` (--log), with
// `options` of its own; none when it did not start.
std::unique_ptr<sim::testing::SimProcess> startLoggingSimulator(
    const std::string& logPath, const std::vector<std::string>& options = {});

// Try-to-connect over TCP to the simulator on `port`, as the user does it on the page.
void connectOverTcp(WindowSession& session, int port);

// A window without a sensor of its own, connected over TCP to a simulator that logs every request
// it receives in logPath_.
class LoggingSensorTest : public ::testing::Test {
  protected:
    void SetUp() override;
    MainWindow& w() { return s_.window(); }

    WindowSession s_;
    std::string logPath_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
};

// The same for tests that run loops: every text STRINGstatus showed, in order, and a guard that
// ends a loop a broken test never ends.
class LoggingSensorLoopTest : public LoggingSensorTest {
  protected:
    void SetUp() override;
    // Cycles shown: the status line's arrow moves with each.
    int cycles() const;

    std::vector<QString> statuses_;
    std::unique_ptr<WhenReady> guard_;
};

// The COM port that the serial tests map to a simulator's pseudo-terminal, as for a USB adapter.
inline constexpr int kPseudoTerminalComPort = 7;
// The configuration of a window without a sensor whose kPseudoTerminalComPort opens `pty`.
std::string configMappingComPortTo(const std::string& pty);
// Try-to-connect over RS-232 on kPseudoTerminalComPort, as the user does it on the page.
void connectOverPseudoTerminal(WindowSession& session);

}  // namespace kavrel::test
