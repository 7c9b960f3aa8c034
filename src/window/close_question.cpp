#include "window/close_question.h"

#include "core/config/edit_snapshot.h"
#include "core/state/app_state.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

// Keeps of `edits` only the fields in which `held` (what the panel would show of the last
// parameter file's set) differs as well: a value the file holds is not lost by closing.
UnsentEdits notInFile(UnsentEdits edits, const UnsentEdits& differsFromFile) {
    for (std::size_t i = 0; i < edits.controls.size(); ++i)
        edits.controls[i] = edits.controls[i] && differsFromFile.controls[i];
    for (std::size_t r = 0; r < edits.cells.size(); ++r)
        for (std::size_t c = 0; c < edits.cells[r].size(); ++c)
            edits.cells[r][c] = edits.cells[r][c] && differsFromFile.cells[r][c];
    return edits;
}

}  // namespace

bool mayCloseWithUnsentEdits(const AppState& state, const UnsentEdits& shownEdits, Dialogs& dialogs,
                             const PanelPicture& panel) {
    const int shownSet = state.currentSet;
    const int otherSet = shownSet == 0 ? 1 : 0;
    UnsentEdits shown = shownEdits;
    // The baud-rate ring is also the link's own setting, which the configuration file keeps.
    shown.controls.at(static_cast<std::size_t>(PanelControl::DROPBaudRate)) = false;
    UnsentEdits other =
        unsentInRecords(state.config.paramSet(otherSet), state.config.teachTable(otherSet),
                        state.sensorRam, otherSet);
    if (const std::optional<SensorConfiguration>& file = state.parameterFileSets) {
        ParameterSet fileShown = file->paramSet(shownSet);
        normaliseParameterSet(fileShown);
        shown = notInFile(shown, findUnsentEdits(fileShown, file->teachTable(shownSet), panel.panel,
                                                 panel.cells));
        ParameterSet fileOther = file->paramSet(otherSet);
        normaliseParameterSet(fileOther);
        ParameterSet recordOther = state.config.paramSet(otherSet);
        normaliseParameterSet(recordOther);
        other =
            notInFile(other, findUnsentEdits(fileOther, file->teachTable(otherSet),
                                             panelValuesFromSet(recordOther),
                                             cellsFromTable(state.config.teachTable(otherSet))));
    }
    if (shown.count() + other.count() == 0) return true;
    return dialogs.confirm(kCloseQuestionTitle,
                           closeQuestionText(shown, shownSet, other, otherSet));
}

}  // namespace kavrel
