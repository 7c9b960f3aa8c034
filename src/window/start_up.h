#pragma once

#include <memory>
#include <string>

#include "core/state/app_state.h"

namespace kavrel {

class Dialogs;
class MainWindow;

// Where start-up finds and puts its files.
struct StartOptions {
    std::string projectDir;  // default directory of the file dialogs
    std::string configPath;  // the configuration file
    std::string twiddleDir;  // where the twiddle tables go (the working directory)
};

// Start-up up to the shown window: the window with its pages, InitAppState, the configured link
// opened and the sensor identified, InitUserInterface, the window shown with BTNStop focused.
std::unique_ptr<MainWindow> StartUp(AppState& state, Dialogs& dialogs, const StartOptions& options);

// Start values of AppState and both configurations, the brand area, and the configuration file.
void InitAppState(MainWindow& window, const StartOptions& options);

// Brings the controls into line with AppState: link-dependent controls, indicators, the teach
// table's row marker and legend, the hidden page, the autoscale switches, and the display pages
// and editable teach-table cells of the shown set's modes.
void InitUserInterface(MainWindow& window);

// After the event loop: the link closed.
void ShutDown(MainWindow& window);

}  // namespace kavrel
