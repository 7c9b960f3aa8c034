#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/edit_snapshot.h"
#include "core/config/parameter_set.h"

class QLineEdit;
class QPushButton;

namespace kavrel {

struct AppState;
class ParameterPanel;
class TeachTableEditor;

// The way back from a GET or a parameter file read that replaced unsent edits: the flow runs as
// it always does; when the panel then shows other values where it held unsent edits, the
// last-command line names them and BTNundoReplace puts them back, as unsent edits again. The
// offer lasts until it is used, the next replace that changes something, or another set is
// shown.
class EditUndo : public QObject {
    Q_OBJECT

  public:
    EditUndo(ParameterPanel& panel, TeachTableEditor& table, AppState& state,
             QLineEdit* lastCommand, QPushButton* undoButton);

    void bind();

    // A flow is about to replace what the panel shows. `recordsBefore` are both sets as they were
    // before the flow changed any record, for a flow that changes them before it shows one (a
    // parameter file is read into both sets first); the undo then gives them back as well.
    // `command` is the name the user knows it by ("GET", "OPEN FILE").
    void beforeReplace(std::string_view command,
                       std::optional<SensorConfiguration> recordsBefore = std::nullopt);
    // The flow has shown what replaced the panel (or nothing, when it failed).
    void afterReplace();

    bool offered() const { return offer_.has_value(); }
    // BTNundoReplace.
    void undo();

  private:
    struct Offer {
        EditSnapshot before;
        PanelPicture after;
        UnsentEdits replaced;  // the unsent edits that went, as the user is told
        UnsentEdits putBack;   // the fields the undo gives back
        std::optional<SensorConfiguration> records;
    };

    PanelPicture picture() const;
    void withdraw();
    // The note leads the last-command line, where the narrow line shows it.
    void prependToLastCommand(const std::string& note);

    ParameterPanel& panel_;
    TeachTableEditor& table_;
    AppState& state_;
    QLineEdit* lastCommand_;
    QPushButton* undoButton_;
    std::string command_;
    std::optional<EditSnapshot> armed_;
    std::optional<SensorConfiguration> armedRecords_;
    std::optional<Offer> offer_;
    bool restoring_ = false;
};

}  // namespace kavrel
