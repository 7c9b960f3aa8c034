#pragma once

#include "core/config/column_layout.h"
#include "core/config/mode_pages.h"

namespace kavrel {

class MainWindow;

// Puts the mode-dependent layout on screen: the dimmed cells of the teach table with the
// exposure graph, and the display pages and graphs that fit a calculation mode. The graphs are
// found by their object names, so the display pages may be laid out freely.
void showColumnLayout(MainWindow& window, const ColumnLayout& layout);
void showModePageLayout(MainWindow& window, const ModePages& pages);
// Finds every control the layout reaches by name; throws std::logic_error naming the first one
// the window lacks, so a renamed graph stops the start instead of a later mode change.
void checkModeLayoutControls(MainWindow& window);

}  // namespace kavrel
