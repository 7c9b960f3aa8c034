#pragma once

namespace kavrel {

struct AppState;
class Dialogs;
struct UnsentEdits;

inline constexpr const char* kCloseQuestionTitle = "UNSENT EDITS!";

// Whether the close box may close the window: at once while nothing is unsent, otherwise when the
// user answers the question that names the shown set's edits (`shown`) and what the other set
// holds apart from the sensor, page by page.
bool mayCloseWithUnsentEdits(const AppState& state, const UnsentEdits& shown, Dialogs& dialogs);

}  // namespace kavrel
