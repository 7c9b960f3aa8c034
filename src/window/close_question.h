#pragma once

namespace kavrel {

struct AppState;
class Dialogs;
struct PanelPicture;
struct UnsentEdits;

inline constexpr const char* kCloseQuestionTitle = "UNSENT EDITS!";

// Whether the close box may close the window: at once while nothing would be lost, otherwise when
// the user answers the question that names, page by page, the shown set's unsent edits (`shown`,
// with the panel as it is) and what the other set holds apart from the sensor. What the last
// parameter file read or written holds, and the baud rate (the configuration file keeps it as
// the link's), are not lost by closing.
bool mayCloseWithUnsentEdits(const AppState& state, const UnsentEdits& shown, Dialogs& dialogs,
                             const PanelPicture& panel);

}  // namespace kavrel
