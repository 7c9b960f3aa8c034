#pragma once

#include <string>

namespace kavrel {

class DesktopBasics;

// Pictures of the About box (about.png) and of the user guide in its window (guide.png) in
// `directory`, for the guide's pages; false when one could not be saved.
bool takeDesktopScreenshots(DesktopBasics& desktop, const std::string& directory);

}  // namespace kavrel
