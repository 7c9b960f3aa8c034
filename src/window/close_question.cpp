#include "window/close_question.h"

#include "core/config/edit_snapshot.h"
#include "core/state/app_state.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

bool mayCloseWithUnsentEdits(const AppState& state, const UnsentEdits& shown, Dialogs& dialogs) {
    const int otherSet = state.currentSet == 0 ? 1 : 0;
    const UnsentEdits other =
        unsentInRecords(state.config.paramSet(otherSet), state.config.teachTable(otherSet),
                        state.sensorRam, otherSet);
    if (shown.count() + other.count() == 0) return true;
    return dialogs.confirm(kCloseQuestionTitle,
                           closeQuestionText(shown, state.currentSet, other, otherSet));
}

}  // namespace kavrel
