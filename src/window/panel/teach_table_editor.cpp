/*
 * Runs the teach table: it makes the cells, moves numbers in and out of them, and turns clicks and
 * menu actions into cell edits and sensor commands. build() has to come first, because the other
 * methods take each cell's item as present. Numbers written here pass through setCell, whose value
 * role sets off cellValuesChanged; dimming, unsent marks and the bold current row are kept in the
 * items too. Teach and clear ask for the command's route before they touch a row or a cell, then
 * either exchange at once or queue the command for the loop.
 */
#include "window/panel/teach_table_editor.h"

#include <QAction>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "core/acquisition/display_pages.h"
#include "core/config/parameter_rules.h"
#include "core/config/row_colour.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "ui_page_teach.h"
#include "window/panel/teach_cell_delegate.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

// The legend is the last column and is counted from 1, so its number is also the number of
// columns.
constexpr int kTableColumns = kLegendColumn;
// Short titles fit the narrow columns; the header's tooltip names each column in full.
constexpr const auto& kColumnTitles = kTeachColumnTitles;
constexpr const char* kColumnNames[kTableColumns] = {
    "FREQ",      "AMPL", "AREA",          "VLEN",  "DMMV",
    "EXPT [ms]", "TOL",  "EXPT TOL [ms]", "GROUP", "legend colour"};

// Without the editable flag, so cells start read-only until showDimmedCells opens those that are
// not dimmed.
constexpr auto kDataCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

}  // namespace

TeachTableEditor::TeachTableEditor(const Ui::PageTeach* page, QTabWidget* display, AppState& state,
                                   SensorCommands& commands, Dialogs& dialogs, StatusLine& status)
    : page_(page),
      display_(display),
      state_(state),
      commands_(commands),
      dialogs_(dialogs),
      status_(status) {
    QTableWidget* table = page_->TABLEteach;
    setSelection_ = new QAction(QStringLiteral("Set selection to ..."), table);
    resetSelection_ = new QAction(QStringLiteral("Reset selection ..."), table);
    // A cell's number is its value role; text, flags and marks change no value.
    QObject::connect(table->model(), &QAbstractItemModel::dataChanged, this,
                     [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
                         // Qt leaves the role list empty when any role may have changed, so an
                         // empty list has to count as a change of value.
                         if (!roles.isEmpty() && !roles.contains(kCellValueRole)) return;
                         // Clips the range to the data columns. A change in the legend column
                         // alone then starts to the right of the clipped end and is not reported.
                         const int right = std::min(bottomRight.column() + 1, kTeachDataColumns);
                         if (topLeft.column() + 1 > right) return;
                         emit cellValuesChanged(topLeft.row() + 1, topLeft.column() + 1,
                                                bottomRight.row() + 1, right);
                     });
}

TeachTableEditor::~TeachTableEditor() = default;

void TeachTableEditor::build() {
    QTableWidget* table = page_->TABLEteach;
    // A slightly smaller font lets all 21 rows show at the window's default size.
    QFont tableFont = table->font();
    tableFont.setPointSizeF(tableFont.pointSizeF() * 0.9);
    table->setFont(tableFont);
    page_->TABLEcorrelation->setFont(tableFont);
    for (int c = 0; c < kTableColumns; ++c) {
        auto* title = new QTableWidgetItem(QString::fromLatin1(kColumnTitles[c]));
        title->setToolTip(QString::fromLatin1(kColumnNames[c]));
        table->setHorizontalHeaderItem(c, title);
    }
    QFont headerFont = tableFont;
    // The second reduction builds on the first: a table font of 10 points becomes 9 for the cells
    // and 8.1 for the header.
    headerFont.setPointSizeF(tableFont.pointSizeF() * 0.9);
    table->horizontalHeader()->setFont(headerFont);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionsClickable(false);
    // The correlation table gets the same height further down, so its rows keep the pitch of the
    // teach table's rows.
    const int rowHeight = QFontMetrics(tableFont).height() + 2;
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fill goes row by row, so the last data cell of the last row is the last data cell to
    // appear. TeachAssistant::showOverlaps tests that one cell to learn whether the table is
    // complete; another order would break the test.
    for (int r = 0; r < kTeachRows; ++r) {
        for (int c = 0; c < kTableColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setFlags(kDataCellFlags);
            table->setItem(r, c, item);
        }
    }
    // The hint sink captures the status line itself and not this editor, so the delegate, a child
    // of the table, depends only on the status line staying alive.
    delegate_ = new TeachCellDelegate(
        [&status = status_](const QString& hint) { status.showNote(hint.toStdString(), true); },
        table);
    table->setItemDelegate(delegate_);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setTabKeyNavigation(true);

    table->addAction(setSelection_);
    table->addAction(resetSelection_);
    // With this policy Qt builds the context menu from the table's own actions, which are the two
    // added above.
    table->setContextMenuPolicy(Qt::ActionsContextMenu);

    QTableWidget* correlation = page_->TABLEcorrelation;
    correlation->horizontalHeader()->setVisible(false);
    correlation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    correlation->verticalHeader()->setMinimumSectionSize(rowHeight);
    correlation->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < correlation->rowCount(); ++r) {
        auto* item = new QTableWidgetItem(QStringLiteral("0"));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        correlation->setItem(r, 0, item);
    }
}

void TeachTableEditor::bind() {
    const Ui::PageTeach& page = *page_;
    // The header counts its sections from 0, the handler its rows from 1.
    QObject::connect(page.TABLEteach->verticalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int section) { CC_TABLEteach(section + 1); });
    QObject::connect(setSelection_, &QAction::triggered, this, [this] { setSelectionTo(); });
    QObject::connect(resetSelection_, &QAction::triggered, this, [this] { resetSelection(); });
    bindNumeric(page.NUMrow, [this](Event e) { CC_NUMrow(e); });
    bindNumeric(page.NUMmaxvec, [this](Event e) { CC_NUMmaxvec(e); });
    bindButton(page.ButtonTeach, [this](Event e) { CC_ButtonTeach(e); });
    bindButton(page.PICBTNclearTable, [this](Event e) { CC_PICBTNclearTable(e); });
}

// Needs the items from build(). The legend colours set here last, because whitenCells leaves that
// column out.
void TeachTableEditor::decorate() {
    QTableWidget* table = page_->TABLEteach;
    markRow(1);
    for (int r = 1; r <= kTeachRows; ++r)
        table->item(r - 1, kLegendColumn - 1)->setBackground(QColor::fromRgb(rowColour(r)));
}

// Collects the numbers of the value role and not the shown texts, so nothing is parsed back.
TeachTableCells TeachTableEditor::cells() const {
    TeachTableCells cells{};
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c)
            cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = cell(r, c);
    return cells;
}

// Writes cell by cell, so listeners to cellValuesChanged hear of single cells and not of one
// change of the whole table.
void TeachTableEditor::showCells(const TeachTableCells& cells) {
    for (int r = 1; r <= kTeachRows; ++r)
        for (int c = 1; c <= kTeachDataColumns; ++c)
            setCell(r, c, cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
}

// The row counts from 0 here and from 1 in setCell: row 4 fills the fifth table row. Columns 1 to
// 6, FREQ to EXPT, are written; TOL, E-TOL and GROUP from column 7 on are not.
void TeachTableEditor::showTeachRow(int row, const TeachVector& vector) {
    // The sensor measures the features and the exposure time; tolerance, exposure tolerance and
    // group stay what the user has in the row, sent or not.
    constexpr int kTaughtColumns = 6;
    const TeachRowCells values = cellsFromVector(vector);
    for (int c = 1; c <= kTaughtColumns; ++c)
        setCell(row + 1, c, values[static_cast<std::size_t>(c - 1)]);
}

// The value goes in first and sets off cellValuesChanged at once, while the old text is still in
// place. A listener therefore has to read cell() and not the text. The text that follows changes
// no value and is not reported.
void TeachTableEditor::setCell(int row, int column, double value) {
    QTableWidgetItem* item = page_->TABLEteach->item(row - 1, column - 1);
    item->setData(kCellValueRole, value);
    item->setText(teachCellText(value, column));
}

// A cell that was never given a number reads as 0, because an empty QVariant converts to that.
double TeachTableEditor::cell(int row, int column) const {
    return page_->TABLEteach->item(row - 1, column - 1)->data(kCellValueRole).toDouble();
}

void TeachTableEditor::showDimmedCells(const ColumnLayout& layout) {
    QTableWidget* table = page_->TABLEteach;
    for (int r = 1; r <= kTeachRows; ++r) {
        for (int c = 1; c <= kTeachDataColumns; ++c) {
            QTableWidgetItem* item = table->item(r - 1, c - 1);
            const bool dimmed = layout.isDimmed(r, c);
            item->setData(kCellDimmedRole, dimmed);
            // The flags follow the dimming, so a dimmed cell can be selected but not typed into.
            // Its number stays and is still collected by cells().
            item->setFlags(dimmed ? kDataCellFlags : kDataCellFlags | Qt::ItemIsEditable);
        }
    }
}

// A row without an entry in the legend keeps the dimming it has; only an entry switches it on or
// off.
void TeachTableEditor::showLegendColumn(const LegendColumn& legend) {
    QTableWidget* table = page_->TABLEteach;
    for (int r = 1; r <= kTeachRows; ++r)
        if (const auto dimmed = legend[static_cast<std::size_t>(r - 1)])
            table->item(r - 1, kLegendColumn - 1)->setData(kCellDimmedRole, *dimmed);
}

bool TeachTableEditor::isDimmed(int row, int column) const {
    return page_->TABLEteach->item(row - 1, column - 1)->data(kCellDimmedRole).toBool();
}

// Resets the background alone. The dimmed role stays, and the delegate then mixes its grey with
// this white.
void TeachTableEditor::whitenCells() {
    QTableWidget* table = page_->TABLEteach;
    for (int r = 0; r < kTeachRows; ++r)
        for (int c = 0; c < kTeachDataColumns; ++c) table->item(r, c)->setBackground(Qt::white);
}

void TeachTableEditor::showUnsentMark(int row, int column, bool on) {
    page_->TABLEteach->item(row - 1, column - 1)->setData(kCellUnsentRole, on);
}

bool TeachTableEditor::hasUnsentMark(int row, int column) const {
    return page_->TABLEteach->item(row - 1, column - 1)->data(kCellUnsentRole).toBool();
}

// The bold font is itself the record of the marked row, which markedRow() reads back. A number
// outside 1 to kTeachRows leaves no row bold, and markedRow() then returns 0.
void TeachTableEditor::markRow(int row) {
    QTableWidget* table = page_->TABLEteach;
    for (int r = 1; r <= kTeachRows; ++r) {
        for (int c = 0; c < kTableColumns; ++c) {
            QTableWidgetItem* item = table->item(r - 1, c);
            QFont font = item->font();
            font.setBold(r == row);
            item->setFont(font);
        }
    }
}

int TeachTableEditor::markedRow() const {
    const QTableWidget* table = page_->TABLEteach;
    // The first column is enough, since markRow sets a whole row alike.
    for (int r = 1; r <= kTeachRows; ++r)
        if (table->item(r - 1, 0)->font().bold()) return r;
    return 0;
}

int TeachTableEditor::selectedRow() const {
    return page_->NUMrow->value();
}

void TeachTableEditor::moveRowSelector(int row) {
    setNumber(page_->NUMrow, row);
}

// With the signals blocked CC_NUMrow does not run, so a caller that wants currentRow and the bold
// row to follow a clamped value has to set them itself.
void TeachTableEditor::setRowMaximum(int maximum) {
    // Lowering the maximum clamps the value; that is the program's move, not the user's.
    const QSignalBlocker blocker(page_->NUMrow);
    page_->NUMrow->setMaximum(maximum);
}

// rowLabelClick decides from the row, the set, the loop and the open page what the click does; if
// it returns nothing, the click has no effect. The fetch comes before loadRowSpectrum, so that a
// fresh copy is there to be loaded.
void TeachTableEditor::CC_TABLEteach(int row) {
    AppState& s = state_;
    const auto click =
        rowLabelClick(row, s.currentSet, s.loopState == kLoopIdle, display_->currentIndex());
    if (!click) return;
    // While a loop is not idle, or another exchange waits for its reply, the fetch is skipped and
    // the graphs show the copy fetched last: no order may cut into a waiting exchange.
    SensorCommands& commands = commands_;
    if (click->fetchRow && !commands.refuseWhileExchangeWaits("STORED SPECTRUM")) {
        commands.runNow(SensorCommand::Direct, [&click](Link& link) {
            return FetchStoredSpectrum(link, *click->fetchRow);
        });
        status_.showStatus(s.statusText);
    }
    if (click->selectSpectrumPage) display_->setCurrentIndex(kSpectrumPage);
    loadRowSpectrum(click->storedSlot, s.storedSpectra, s.sensorSpectrum);
    // Takes as many values as a StoredSpectrum holds from the front of sensorSpectrum, which has
    // to be at least that long.
    StoredSpectrum plotted{};
    std::copy_n(s.sensorSpectrum.begin(), plotted.size(), plotted.begin());
    emit storedSpectrumChosen(plotted);
    moveRowSelector(click->numRow);
    markRow(click->markedRow);
}

void TeachTableEditor::CC_NUMrow(Event event) {
    if (event != Event::ValChanged) return;
    AppState& s = state_;
    const RowSelection selection = rowSelected(page_->NUMrow->value());
    s.currentRow = selection.currentRow;
    markRow(selection.markedRow);
    // Sends the stored row and not the cells, so edits that are still unsent are not part of it.
    emit rowChosen(s.currentTeachTable().rows[static_cast<std::size_t>(selection.currentRow)]);
}

void TeachTableEditor::CC_NUMmaxvec(Event event) {
    if (event == Event::ValChanged) emit maxVectorChanged();
}

// teachCommit works out both the row to teach and the row to stand on afterwards, which auto
// increment can make different. Selector and bold mark move at the end, after the exchange has run
// or been queued.
void TeachTableEditor::CC_ButtonTeach(Event event) {
    if (event != Event::Commit) return;
    AppState& s = state_;
    SensorCommands& commands = commands_;
    const CommandRoute route = commands.route(SensorCommand::Teach);
    if (route == CommandRoute::RefuseBusy) return;
    const TeachCommit commit =
        teachCommit(page_->NUMrow->value(), page_->CHECKBOXautoIncrement->isChecked(),
                    route == CommandRoute::QueueForLoop, s.currentParams().maxVectorNo);
    // Set before the command goes out, because a queued teach is handed over without a row of its
    // own.
    s.currentRow = commit.currentRow;
    if (commit.exchangeNow) {
        commands.runNow(SensorCommand::Teach, [&](Link& link) {
            return TeachSpectrum(link, commit.teachRow, s.currentSet);
        });
        // Sent only after an immediate exchange: a queued teach has not changed any vector yet.
        emit teachVectorsChanged();
    } else {
        commands.queue(SensorCommand::Teach);
    }
    moveRowSelector(commit.numRow);
    markRow(commit.markedRow);
}

// Fills the cells only. The stored spectra are reset by the command that CC_PICBTNclearTable sends
// afterwards.
void TeachTableEditor::writeClearDefaults(int row) {
    const TeachRowCells defaults = clearDefaults();
    for (int c = 1; c <= kTeachDataColumns; ++c)
        setCell(row, c, defaults[static_cast<std::size_t>(c - 1)]);
}

void TeachTableEditor::CC_PICBTNclearTable(Event event) {
    if (event != Event::Commit) return;
    AppState& s = state_;
    SensorCommands& commands = commands_;
    const bool whole = page_->BINSWclearAll->value() != 0;
    const SensorCommand command = whole ? SensorCommand::ClearTable : SensorCommand::ClearRow;
    const CommandRoute route = commands.route(command);
    // Leaves before any cell is written, so a refused clear keeps the table as it is.
    if (route == CommandRoute::RefuseBusy) return;
    const bool queued = route == CommandRoute::QueueForLoop;
    if (!whole) {
        const ClearRowCommit commit = clearRowCommit(
            page_->NUMrow->value(), page_->CHECKBOXautoIncrement->isChecked(), queued);
        // The reset below reads s.currentRow when it runs, so the row has to be in place first.
        s.currentRow = commit.currentRow;
        // The cells take the defaults at once and do not wait for the sensor, even if the reset is
        // only queued.
        writeClearDefaults(commit.clearedRow);
        moveRowSelector(commit.numRow);
        markRow(commit.markedRow);
        if (commit.exchangeNow) {
            commands.runNow(command, [&s](Link& link) {
                return ResetSpectra(link, s.currentRow, s.currentSet);
            });
        } else {
            commands.queue(command);
        }
        return;
    }
    // The confirm is modal: no loop starts or ends and no exchange begins while it is open.
    if (!dialogs_.confirm(std::string(kClearTableTitle), std::string(kClearTableQuestion))) return;
    const ClearTableCommit commit = clearTableCommit(s.currentSet, s.maxVecGroup, queued);
    // Reached only after the confirmation, so a declined question changes neither cells nor
    // selector.
    for (int r = 1; r <= kTeachRows; ++r) writeClearDefaults(r);
    markRow(commit.markedRow);
    moveRowSelector(commit.numRow);
    if (commit.exchangeNow) {
        commands.runNow(command, [&](Link& link) {
            return ResetSpectra(link, commit.resetArgument, s.currentSet);
        });
    } else {
        // The queued reset carries the set's argument, so the loop resets all five stored
        // spectra as the immediate clear does, not only the current row's.
        commands.queue(command, commit.resetArgument);
    }
}

// Only the first selected range counts; with none, an empty selection goes to cutSelection. If
// that returns nothing, both callers stop without writing.
std::optional<TableSelection> TeachTableEditor::takeCutSelection() {
    QTableWidget* table = page_->TABLEteach;
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    TableSelection selection;
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange& range = ranges.front();
        selection = {range.topRow() + 1, range.leftColumn() + 1, range.rowCount(),
                     range.columnCount()};
    }
    const auto cut = cutSelection(selection);
    if (cut && !(*cut == selection)) {
        table->clearSelection();
        // Qt wants both corners inclusive and counted from 0. A cut with top 3 and height 2 covers
        // rows 3 and 4, which gives 2 and 3 + 2 - 2 = 3. Selecting the cut anew shows the operator
        // exactly which cells will be written.
        table->setRangeSelected(
            QTableWidgetSelectionRange(cut->top - 1, cut->left - 1, cut->top + cut->height - 2,
                                       cut->left + cut->width - 2),
            true);
    }
    return cut;
}

void TeachTableEditor::write(const std::vector<CellWrite>& writes) {
    for (const CellWrite& w : writes) setCell(w.row, w.column, w.value);
}

// The selection is cut before the prompt opens, so the table already shows the cells the value is
// meant for. Cancelling the prompt writes nothing but keeps the cut selection.
void TeachTableEditor::setSelectionTo() {
    const auto cut = takeCutSelection();
    if (!cut) return;
    const auto answer =
        dialogs_.prompt(std::string(kValuePromptTitle), std::string(kValuePromptText),
                        static_cast<int>(kValuePromptMaxLength));
    if (!answer) return;
    // The namespace is needed: inside the class the plain name finds this method and not the free
    // function.
    const SelectionWrites writes = kavrel::setSelectionTo(*cut, *answer);
    // A hint does not end the action; whatever writes came along with it are still carried out.
    if (!writes.hint.empty()) status_.showNote(writes.hint, true);
    write(writes.writes);
}

void TeachTableEditor::resetSelection() {
    if (const auto cut = takeCutSelection()) write(kavrel::resetSelection(*cut));
}

}  // namespace kavrel
