#pragma once

#include <string>

namespace kavrel {

class MainWindow;

// For the documentation's pictures: teaches the connected sensor a few vectors around what it
// sees now, runs video mode and saves the overview, spectrum, video, 2D and 3D evaluation pages
// while it runs. False when there is no sensor or a picture could not be written.
bool takeVideoScreenshots(MainWindow& window, const std::string& directory);

}  // namespace kavrel
