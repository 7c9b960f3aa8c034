/*
 * Compares the panel's controls and the teach cells with two references, the shown set's record
 * and the known contents of the sensor's RAM, and shades what differs from either. Teach cells are
 * compared one by one as their table reports changes; controls are compared all together. Painting
 * is kept apart from comparing: markControl changes a control's palette, while a cell's mark is
 * left to the teach table. The look stored before shading doubles as the record of which controls
 * are marked, so a control's mark has to change through markControl.
 */
#include "window/panel/unsent_edit_marks.h"

#include <QComboBox>

#include "core/config/unsent_edits.h"
#include "core/state/app_state.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/status_line.h"

namespace kavrel {

namespace {

// The part of the control that takes the shade: a numeric's field, the face of a ring or toggle
// (a ring's list stays as it is), the ground behind a slider.
QPalette::ColorRole shadedRole(ControlKind kind) {
    switch (kind) {
        case ControlKind::Numeric:
            return QPalette::Base;
        case ControlKind::Slider:
            return QPalette::Window;
        case ControlKind::Ring:
        case ControlKind::Toggle:
            break;
    }
    return QPalette::Button;
}

}  // namespace

UnsentEditMarks::UnsentEditMarks(const ParameterPanel& panel, QWidget* exposureEntry,
                                 TeachTableEditor& teachTable, const AppState& state,
                                 StatusLine& status)
    : panel_(panel),
      exposureEntry_(exposureEntry),
      teachTable_(teachTable),
      state_(state),
      status_(status) {}

QWidget* UnsentEditMarks::control(PanelControl id) const {
    return panel_.control(id);
}

void UnsentEditMarks::bind() {
    // The table is the context object, so the connection ends with it; the lambda holds this
    // object's address, which must stay valid as long as the table can send the signal.
    QObject::connect(&teachTable_, &TeachTableEditor::cellValuesChanged, &teachTable_,
                     [this](int top, int left, int bottom, int right) {
                         // Both bounds are included: a change from (2, 3) to (2, 5) compares three
                         // cells.
                         for (int r = top; r <= bottom; ++r)
                             for (int c = left; c <= right; ++c) refreshCell(r, c);
                     });
    // These rings raise no panel event; their user changes still count as edits.
    for (const PanelControl id :
         {PanelControl::DROPnumPoints, PanelControl::DROPrs232mode, PanelControl::DROPBaudRate}) {
        auto* ring = static_cast<QComboBox*>(control(id));
        QObject::connect(ring, &QComboBox::currentIndexChanged, ring,
                         [this] { refreshControls(); });
    }
}

UnsentEdits UnsentEditMarks::current() const {
    return findUnsentEdits(state_.currentParams(), state_.currentTeachTable(), state_.sensorRam,
                           state_.currentSet, panel_.values(), teachTable_.cells());
}

// Leaves the sensor out of the comparison: with 10 in the record and the panel but 8 in the
// sensor, the control counts in current() and not here.
UnsentEdits UnsentEditMarks::uncollected() const {
    return findUnsentEdits(state_.currentParams(), state_.currentTeachTable(), panel_.values(),
                           teachTable_.cells());
}

void UnsentEditMarks::refresh() {
    const UnsentEdits edits = current();
    for (const ControlSpec& spec : panelControls()) markControl(spec.id, edits.control(spec.id));
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c)
            teachTable_.showUnsentMark(r, c, edits.cell(r, c));
}

void UnsentEditMarks::refreshControls() {
    const PanelValues record = panelValuesFromSet(state_.currentParams());
    // Without a value here the record alone decides.
    const std::optional<PanelValues> sensor =
        sensorPanelValues(state_.sensorRam, state_.currentSet);
    const PanelValues panel = panel_.values();
    for (const ControlSpec& spec : panelControls())
        markControl(spec.id, controlDiffers(spec.id, record, panel) ||
                                 (sensor && controlDiffers(spec.id, *sensor, panel)));
}

void UnsentEditMarks::refreshCells() {
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c) refreshCell(r, c);
}

void UnsentEditMarks::refreshCell(int row, int column) {
    // Rows count from 1 in the table and from 0 in the record, so row 21 reads rows.at(20); the
    // column is passed on unchanged.
    const auto r = static_cast<std::size_t>(row - 1);
    const double cell = teachTable_.cell(row, column);
    const std::optional<TeachTable>& sensor =
        state_.sensorRam.tables.at(static_cast<std::size_t>(state_.currentSet));
    teachTable_.showUnsentMark(row, column,
                               cellDiffers(state_.currentTeachTable().rows.at(r), cell, column) ||
                                   (sensor && cellDiffers(sensor->rows.at(r), cell, column)));
}

bool UnsentEditMarks::isMarked(PanelControl id) const {
    return originals_.at(static_cast<std::size_t>(id)).has_value();
}

void UnsentEditMarks::markControl(PanelControl id, bool on) {
    std::optional<OriginalLook>& original = originals_.at(static_cast<std::size_t>(id));
    // Shading a control that is already marked would store the yellow palette as its original
    // look, and clearing could then not bring the first one back.
    if (on == original.has_value()) return;
    const ControlKind kind = controlSpec(id).kind;
    // Has to come before the slider's background is switched on below, because it stores the old
    // auto-fill flag for the later restore.
    shade(control(id), shadedRole(kind), on, original);
    // A slider draws no background of its own.
    if (on && kind == ControlKind::Slider) control(id)->setAutoFillBackground(true);
    // The typed exposure entry edits the slider's field, so it carries the slider's mark.
    if (id == PanelControl::SLIDEexposureTime)
        shade(exposureEntry_, QPalette::Base, on, exposureEntryOriginal_);
}

void UnsentEditMarks::shade(QWidget* w, QPalette::ColorRole role, bool on,
                            std::optional<OriginalLook>& original) {
    if (!on) {
        if (!original) return;
        w->setPalette(original->palette);
        w->setAutoFillBackground(original->autoFill);
        original.reset();
        return;
    }
    original = OriginalLook{w->palette(), w->autoFillBackground()};
    QPalette marked = w->palette();
    marked.setColor(role, QColor::fromRgb(kUnsentEditShade));
    w->setPalette(marked);
}

void UnsentEditMarks::reportDropped(int count) {
    // An empty text means there is nothing to tell, and the line keeps its last note.
    const std::string text = droppedEditsText(count);
    if (!text.empty()) status_.showNote(text, false);
}

}  // namespace kavrel
