#pragma once

#include <string>

namespace kavrel {

class MainWindow;

// For the documentation's pictures: saves each visible page of TABmain, then presses
// Try-to-connect and saves the connection page with its log, the display pages while video mode
// runs and the Compare dialog. Returns false when a picture could not be written.
bool takeScreenshots(MainWindow& window, const std::string& directory);

}  // namespace kavrel
