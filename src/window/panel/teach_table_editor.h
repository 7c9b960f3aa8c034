#pragma once

#include <QObject>
#include <optional>

#include "core/config/column_layout.h"
#include "core/config/teach_table_rules.h"
#include "window/widgets/event_adapter.h"

class QAction;

namespace kavrel {

class MainWindow;
class TeachCellDelegate;

// The teach table page: TABLEteach as the working copy of the current teach table (typed values
// reach the record only when the panel is collected), the selected row with its bold marker and
// exposure band, Teach and Clear, the stored spectrum of a row and the two context-menu entries.
class TeachTableEditor : public QObject {
    Q_OBJECT

  public:
    explicit TeachTableEditor(MainWindow& window);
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

  private:
    std::optional<TableSelection> takeCutSelection();
    void write(const std::vector<CellWrite>& writes);
    void writeClearDefaults(int row);
    void drawTeachVectors();

    MainWindow& window_;
    TeachCellDelegate* delegate_ = nullptr;
    QAction* setSelection_ = nullptr;
    QAction* resetSelection_ = nullptr;
};

}  // namespace kavrel
