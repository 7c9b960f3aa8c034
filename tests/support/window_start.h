#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/state/app_state.h"
#include "support/temp_dir.h"
#include "window/main_window.h"
#include "window/start_up.h"
#include "window/widgets/dialogs.h"

namespace kavrel::testing {

// No popup ever waits for a user: confirmations are declined, prompts and file dialogs
// cancelled. The texts of the messages shown are counted.
class QuietDialogs : public Dialogs {
  public:
    std::map<std::string, int> messages;

    void message(const std::string&, const std::string& text) override { ++messages[text]; }
    bool confirm(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> prompt(const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    FileChoice selectFile(const FileRequest&) override { return {}; }
};

// The configuration file of a window started in `dir`.
std::string configPathIn(const TempDir& dir);

// Start-up as the program does it, with `dir` as the program's directory (file dialogs, twiddle
// tables) and its configuration file there, written before or not, and `dir`/state as the state
// folder. Start-up tries TCP on
// `tcpPort`: the program's own port unless a test starts its simulator elsewhere.
std::unique_ptr<MainWindow> startWindowIn(const TempDir& dir, AppState& state, Dialogs& dialogs,
                                          std::int32_t tcpPort = kStartTcpPort);

// The same with the configuration kNoSensorConfig written first: the window starts without a
// sensor, and a test connects it where it wants.
std::unique_ptr<MainWindow> startWindowWithoutSensor(const TempDir& dir, AppState& state,
                                                     Dialogs& dialogs);

// Try-to-connect over TCP to 127.0.0.1:`port` the way a user does it on the connection page:
// TCP/IP chosen, address and port typed, TRY TO CONNECT clicked. True when the window is
// connected afterwards.
bool connectOverTcp(MainWindow& window, int port);

}  // namespace kavrel::testing
