#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/state/app_state.h"

namespace kavrel {

class Dialogs;
class MainWindow;

// The TCP port start-up connects to, whatever port number the configuration file holds.
inline constexpr std::int32_t kStartTcpPort = 5000;

// Where start-up finds and puts its files, and the port it connects to.
struct StartOptions {
    std::string projectDir;  // default directory of the file dialogs
    std::string configPath;  // the configuration file
    std::string twiddleDir;  // where the twiddle tables go (the working directory)
    // The program keeps kStartTcpPort; a test gives the port of its own simulator, so no test
    // needs port 5000 free.
    std::int32_t tcpPort = kStartTcpPort;
    std::string stateDir;  // files the user did not ask for by name (the wire trace)
};

// Start-up up to the shown window: the window with its pages, InitAppState, the configured link
// opened and the sensor identified, MainWindow::InitUserInterface, the window shown with BTNStop
// focused.
std::unique_ptr<MainWindow> StartUp(AppState& state, Dialogs& dialogs, const StartOptions& options);

// Start values of AppState and both configurations, the brand area, and the configuration file.
void InitAppState(MainWindow& window, const StartOptions& options);

// After the event loop: the link closed.
void ShutDown(MainWindow& window);

}  // namespace kavrel
