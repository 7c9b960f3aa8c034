#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <optional>

#include "core/config/column_layout.h"
#include "core/config/teach_table_rules.h"
#include "core/state/app_state.h"
#include "window/ui_pages.h"
#include "window/widgets/event_adapter.h"

class QAction;
class QTabWidget;

namespace kavrel {

class Dialogs;
class SensorCommands;
class StatusLine;
class TeachCellDelegate;

// A row's stored spectrum as the graphs plot it.
using StoredSpectrum = std::array<std::int16_t, kStoredSpectrumValues>;

// The teach table page: TABLEteach as the working copy of the current teach table (typed values
// reach the record only when the panel is collected), the selected row with its bold marker and
// exposure band, Teach and Clear, the stored spectrum of a row and the two context-menu entries.
class TeachTableEditor : public QObject {
    Q_OBJECT

  public:
    // The editor of the teach page `page`, which it holds since it fills and binds the page's
    // controls; a row's stored spectrum brings the spectrum page of `display` (TABdisplay) to the
    // front.
    TeachTableEditor(const Ui::PageTeach* page, QTabWidget* display, AppState& state,
                     SensorCommands& commands, Dialogs& dialogs, StatusLine& status);
    ~TeachTableEditor() override;

    // Columns, cells and their editor, the legend column and the context-menu entries.
    void build();
    void bind();
    // The start-up decoration: row 1 marked and every legend cell in its row colour.
    void decorate();

    // The data cells as the table holds them.
    TeachTableCells cells() const;
    void showCells(const TeachTableCells& cells);
    // Row 0..20 of the table from `vector`.
    void showTeachRow(int row, const TeachVector& vector);
    // One cell, row and column counted from 1; decimal columns keep the value as given and show
    // two decimals.
    void setCell(int row, int column, double value);
    double cell(int row, int column) const;

    // Dimmed cells look dimmed and take no typing; the legend column has its own rule.
    void showDimmedCells(const ColumnLayout& layout);
    void showLegendColumn(const LegendColumn& legend);
    bool isDimmed(int row, int column) const;
    // Every data cell gets a white background.
    void whitenCells();
    // The unsent-edit mark of a data cell (row and column from 1); a dimmed cell keeps its look.
    void showUnsentMark(int row, int column, bool on);
    bool hasUnsentMark(int row, int column) const;
    // Row `row` (from 1) becomes the only row with bold text.
    void markRow(int row);
    int markedRow() const;
    // The row NUMrow shows.
    int selectedRow() const;
    // NUMrow by the program: neither currentRow nor the band follow.
    void moveRowSelector(int row);
    void setRowMaximum(int maximum);

    // The context-menu entries.
    QAction* setSelectionAction() const { return setSelection_; }
    QAction* resetSelectionAction() const { return resetSelection_; }

    // Row-label click (row from 1; 0 is a column header and does nothing).
    void CC_TABLEteach(int row);
    void CC_NUMrow(Event event);
    void CC_NUMmaxvec(Event event);
    void CC_ButtonTeach(Event event);
    void CC_PICBTNclearTable(Event event);
    void setSelectionTo();
    void resetSelection();

  signals:
    // The values of the data cells from (top, left) to (bottom, right), counted from 1, changed:
    // typed, pasted or shown by the program.
    void cellValuesChanged(int top, int left, int bottom, int right);
    // The user changed NUMmaxvec.
    void maxVectorChanged();
    // The user chose a row; `row` is its vector in the record.
    void rowChosen(const TeachVector& row);
    // A row label was clicked: the row's stored spectrum is to be plotted.
    void storedSpectrumChosen(const StoredSpectrum& spectrum);
    // A row was taught: the current set's teach vectors are to be drawn anew.
    void teachVectorsChanged();

  private:
    std::optional<TableSelection> takeCutSelection();
    void write(const std::vector<CellWrite>& writes);
    void writeClearDefaults(int row);

    const Ui::PageTeach* page_;
    QTabWidget* display_;
    AppState& state_;
    SensorCommands& commands_;
    Dialogs& dialogs_;
    StatusLine& status_;
    TeachCellDelegate* delegate_ = nullptr;
    QAction* setSelection_ = nullptr;
    QAction* resetSelection_ = nullptr;
};

}  // namespace kavrel
