#pragma once

#include <QPalette>
#include <array>
#include <optional>

#include "core/config/panel_controls.h"

class QWidget;

namespace kavrel {

struct AppState;
class ParameterPanel;
class StatusLine;
class TeachTableEditor;
struct UnsentEdits;

// The background of a control or teach cell holding an unsent edit: a pale yellow, readable under
// black text and apart from the grey of dimmed cells and the row colours of the legend column.
inline constexpr QRgb kUnsentEditShade = 0xFFF2B3;

// Shows which panel controls and teach cells hold a value the shown set's record does not: the
// edits a set switch, a calculation-mode change or a new show would replace. The marks follow the
// user's changes as they happen and are compared anew whenever the record or the whole panel
// changes (a show, a collect, a taught row).
class UnsentEditMarks {
  public:
    // Marks the controls of `panel`, the typed `exposureEntry` beside the exposure slider and the
    // cells of `teachTable` against the shown set's record in `state`.
    UnsentEditMarks(const ParameterPanel& panel, QWidget* exposureEntry,
                    TeachTableEditor& teachTable, const AppState& state, StatusLine& status);

    // Follows the teach cells and the controls that have no panel callback of their own.
    void bind();

    // Every control and cell against the record.
    void refresh();
    void refreshControls();
    void refreshCells();

    // The unsent edits as the panel holds them now: what differs from the shown set's record or
    // from what the sensor is known to hold.
    UnsentEdits current() const;
    // Only the edits not collected into the shown set's record: those a new show drops.
    UnsentEdits uncollected() const;
    bool isMarked(PanelControl id) const;

    // Tells the user, on the last-command line, that a flow replaced `count` unsent edits.
    void reportDropped(int count);

  private:
    void markControl(PanelControl id, bool on);
    void refreshCell(int row, int column);
    QWidget* control(PanelControl id) const;

    // How a marked control looked before, so clearing the mark gives back exactly that.
    struct OriginalLook {
        QPalette palette;
        bool autoFill = false;
    };

    static void shade(QWidget* w, QPalette::ColorRole role, bool on,
                      std::optional<OriginalLook>& original);

    const ParameterPanel& panel_;
    QWidget* exposureEntry_;
    TeachTableEditor& teachTable_;
    const AppState& state_;
    StatusLine& status_;
    std::array<std::optional<OriginalLook>, kPanelControlCount> originals_{};
    std::optional<OriginalLook> exposureEntryOriginal_;
};

}  // namespace kavrel
