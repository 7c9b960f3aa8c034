#include "window/panel/edit_undo.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/state/app_state.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/panel/unsent_edit_marks.h"

namespace kavrel {

EditUndo::EditUndo(ParameterPanel& panel, TeachTableEditor& table, AppState& state,
                   QLineEdit* lastCommand, QPushButton* undoButton)
    : panel_(panel),
      table_(table),
      state_(state),
      lastCommand_(lastCommand),
      undoButton_(undoButton) {
    undoButton_->hide();
}

void EditUndo::bind() {
    QObject::connect(undoButton_, &QPushButton::clicked, this, [this] { undo(); });
    // Another set on the panel: the edits to put back belong to a panel that is gone.
    QObject::connect(&panel_, &ParameterPanel::setShown, this, [this] {
        if (!restoring_ && !armed_) withdraw();
    });
}

PanelPicture EditUndo::picture() const {
    return {panel_.values(), table_.cells()};
}

void EditUndo::beforeReplace(std::string_view command,
                             std::optional<SensorConfiguration> recordsBefore) {
    command_ = command;
    armed_ = EditSnapshot{state_.currentSet, picture(), panel_.unsentEdits().current()};
    armedRecords_ = std::move(recordsBefore);
}

void EditUndo::afterReplace() {
    if (!armed_) return;
    const EditSnapshot before = *std::exchange(armed_, std::nullopt);
    std::optional<SensorConfiguration> records = std::exchange(armedRecords_, std::nullopt);
    if (before.set != state_.currentSet) {
        withdraw();
        return;
    }
    const PanelPicture after = picture();
    // A flow that changed nothing (a cancelled file dialog, a Get that timed out) leaves an
    // earlier offer standing; one that changed the panel or the sets makes it stale.
    const bool recordsChanged = records && !(*records == state_.config);
    if (changedFields(before.picture, after).count() == 0 && !recordsChanged) return;
    withdraw();
    const UnsentEdits replaced = replacedEdits(before, after);
    if (replaced.count() == 0) return;
    // A file read is undone whole, or its other values would stand as unsent edits; a GET brought
    // what the sensor holds, so only the edits go back.
    const UnsentEdits putBack = records ? changedFields(before.picture, after) : replaced;
    offer_ = Offer{before, after, replaced, putBack, std::move(records)};
    const std::string note = replacedEditsText(command_, replaced, before.set);
    prependToLastCommand(note);
    undoButton_->setToolTip(QString::fromStdString(note));
    undoButton_->show();
}

void EditUndo::withdraw() {
    offer_.reset();
    undoButton_->hide();
}

void EditUndo::prependToLastCommand(const std::string& note) {
    const QString said = lastCommand_->text();
    const QString text = said.isEmpty()
                             ? QString::fromStdString(note)
                             : QString::fromStdString(note) + QStringLiteral("; ") + said;
    lastCommand_->setText(text);
    lastCommand_->setToolTip(text);
    lastCommand_->setCursorPosition(0);
}

void EditUndo::undo() {
    if (!offer_) return;
    const Offer offer = *std::exchange(offer_, std::nullopt);
    undoButton_->hide();
    AppState& s = state_;
    const int set = offer.before.set;
    if (s.currentSet != set) return;
    if (offer.records) s.config = *offer.records;
    const PanelPicture restored = putBack(offer.before, offer.putBack, offer.after, picture());

    // The panel shows the restored values through the set's own display, so the layout, the
    // dimmed rows and the pages follow them; the record then holds again what it held, and the
    // restored values stand against it as unsent edits.
    ParameterSet& params = s.config.paramSet(set);
    TeachTable& table = s.config.teachTable(set);
    const ParameterSet keptParams = params;
    const TeachTable keptTable = table;
    collectPanelValues(restored.panel, params);
    collectTableCells(restored.cells, table);
    restoring_ = true;
    panel_.showParameterSet(set);
    restoring_ = false;
    params = keptParams;
    table = keptTable;
    panel_.unsentEdits().refresh();

    const QString text =
        QStringLiteral("UNDO: put back ") +
        QString::fromStdString(unsentEditCount(offer.replaced.count()) + " of SET" +
                               std::to_string(set) + ": " + editNames(offer.replaced, 6));
    lastCommand_->setText(text);
    lastCommand_->setToolTip(text);
    lastCommand_->setCursorPosition(0);
}

}  // namespace kavrel
