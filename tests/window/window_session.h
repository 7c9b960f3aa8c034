#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/state/app_state.h"
#include "window/main_window.h"
#include "window/widgets/dialogs.h"
#include "sim/testing/sim_process.h"
#include "support/no_sensor_config.h"
#include "support/simulator_log.h"
#include "support/temp_dir.h"
#include "support/waits.h"
#include "support/window_start.h"

namespace kavrel::test {

using testing::kNoSensorConfig;
using testing::loggedOrders;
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

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    std::optional<std::string> prompt(const std::string& title, const std::string& text,
                                      int maxLength) override;
    FileChoice selectFile(const FileRequest& request) override;
};

// A started window with its own state, scripted dialogs and a temporary program directory.
class WindowSession {
  public:
    WindowSession();
    ~WindowSession();

    // Start-up with the configuration file of the temporary directory (written before, if any).
    void start();
    // Closes the window as its close box does and shuts down.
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
    AppState state;
    ScriptedDialogs dialogs;

  private:
    std::unique_ptr<MainWindow> window_;
};

// A simulator on a free TCP port, with a pseudo-terminal when asked.
std::unique_ptr<sim::testing::SimProcess> startSimulator(const std::string& ptyPath = {},
                                                         const std::string& tcpPort = "0");

// Try-to-connect over TCP to the simulator on `port`, as the user does it on the page.
void connectOverTcp(WindowSession& session, int port);

}  // namespace kavrel::test
