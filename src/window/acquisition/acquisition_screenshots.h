#pragma once

#include <string>

namespace kavrel {

class MainWindow;

// For the documentation's pictures: first the 2D evaluation page in video mode with the teach
// table as the sensor holds it (the line demo: the simulator's surfaces taught into its rows);
// then teaches the connected sensor a few vectors around what it sees now, runs video mode and
// saves the overview, spectrum, video, 2D and 3D evaluation pages while it runs. False when
// there is no sensor or a picture could not be written.
bool takeVideoScreenshots(MainWindow& window, const std::string& directory);

}  // namespace kavrel
