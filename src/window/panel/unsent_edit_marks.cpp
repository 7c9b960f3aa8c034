#include "window/panel/unsent_edit_marks.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "window/panel/parameter_panel.h"
#include "window/panel/teach_cell_delegate.h"
#include "window/panel/teach_table_editor.h"
#include "core/config/unsent_edits.h"
#include "window/main_window.h"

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

UnsentEditMarks::UnsentEditMarks(MainWindow& window) : window_(window) {}

QWidget* UnsentEditMarks::control(PanelControl id) const {
    return window_.panel().control(id);
}

void UnsentEditMarks::bind() {
    QTableWidget* table = window_.teach.TABLEteach;
    // A cell's number is its value role; text, flags and the marks themselves change nothing
    // that is compared.
    QObject::connect(table->model(), &QAbstractItemModel::dataChanged, table,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
                         if (!roles.isEmpty() && !roles.contains(kCellValueRole)) return;
                         const int lastColumn =
                             std::min(bottomRight.column() + 1, kTeachDataColumns);
                         for (int r = topLeft.row() + 1; r <= bottomRight.row() + 1; ++r)
                             for (int c = topLeft.column() + 1; c <= lastColumn; ++c)
                                 refreshCell(r, c);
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
    const AppState& s = window_.state();
    return findUnsentEdits(s.currentParams(), s.currentTeachTable(), window_.panel().values(),
                           window_.teachTable().cells());
}

void UnsentEditMarks::refresh() {
    const UnsentEdits edits = current();
    for (const ControlSpec& spec : panelControls()) markControl(spec.id, edits.control(spec.id));
    TeachTableEditor& table = window_.teachTable();
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c) table.showUnsentMark(r, c, edits.cell(r, c));
}

void UnsentEditMarks::refreshControls() {
    const PanelValues record = panelValuesFromSet(window_.state().currentParams());
    const PanelValues panel = window_.panel().values();
    for (const ControlSpec& spec : panelControls())
        markControl(spec.id, controlDiffers(spec.id, record, panel));
}

void UnsentEditMarks::refreshCells() {
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c) refreshCell(r, c);
}

void UnsentEditMarks::refreshCell(int row, int column) {
    const TeachVector& recordRow =
        window_.state().currentTeachTable().rows.at(static_cast<std::size_t>(row - 1));
    TeachTableEditor& table = window_.teachTable();
    table.showUnsentMark(row, column, cellDiffers(recordRow, table.cell(row, column), column));
}

bool UnsentEditMarks::isMarked(PanelControl id) const {
    return originals_.at(static_cast<std::size_t>(id)).has_value();
}

void UnsentEditMarks::markControl(PanelControl id, bool on) {
    std::optional<OriginalLook>& original = originals_.at(static_cast<std::size_t>(id));
    if (on == original.has_value()) return;
    const ControlKind kind = controlSpec(id).kind;
    shade(control(id), shadedRole(kind), on, original);
    // A slider draws no background of its own.
    if (on && kind == ControlKind::Slider) control(id)->setAutoFillBackground(true);
    // The typed exposure entry edits the slider's field, so it carries the slider's mark.
    if (id == PanelControl::SLIDEexposureTime)
        shade(window_.pa2.NUMexposureTime, QPalette::Base, on, exposureEntryOriginal_);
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
    const std::string text = droppedEditsText(count);
    if (!text.empty()) window_.showStatus(text);
}

void refreshUnsentControlMarks(MainWindow& window) {
    window.panel().unsentEdits().refreshControls();
}

}  // namespace kavrel
