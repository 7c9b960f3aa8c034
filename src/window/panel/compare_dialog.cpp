/*
 * Fills one source at a time into sources_ and redraws both tables from it with showSources(), so
 * the tables hold nothing that cannot be drawn again. Reading the sensor or a file also reads the
 * panel again, so the new column is compared with what the panel holds at that time. Only take()
 * writes to the records, after which the panel shows them. build() runs at the first committed
 * click on the compare button, and showSources() counts on that because it uses ui_ unchecked.
 */
#include "window/panel/compare_dialog.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <utility>

#include "core/config/configuration_diff.h"
#include "core/config/parameter_rules.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "ui_compare_dialog.h"
#include "window/busy_scope.h"
#include "window/help_placement.h"
#include "window/link_view.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"

namespace kavrel {

namespace {

constexpr int kFieldColumn = 0;
constexpr int kDialogWidth = 780;
constexpr int kDialogHeight = 560;

// Subtle enough to read the values on, plain enough to find among 146 rows.
const QColor kDifferingBackground(0xFF, 0xEE, 0xC8);

// The field names take column 0, so a source sits one column to the right of its enum value: value
// 0 goes to column 1. showSet() uses the same enum value to index a row's cells, so the values
// must run from 0 without gaps.
int columnOf(CompareSource source) {
    return static_cast<int>(source) + 1;
}

// The item has no owner until setItem() hands it to a table, which then deletes it.
QTableWidgetItem* cellItem(const std::string& text, bool differs, bool bold) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    if (differs) item->setBackground(kDifferingBackground);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

}  // namespace

CompareDialog::CompareDialog(QWidget* panel, QPushButton* compareButton, AppState& state,
                             SensorCommands& commands, StatusLine& status, HelpPlacement& help,
                             LinkView& linkView, ParameterPanel& parameterPanel,
                             TeachTableEditor& teachTable, ParameterFileChooser chooseParameterFile)
    : panel_(panel),
      compareButton_(compareButton),
      state_(state),
      commands_(commands),
      status_(status),
      help_(help),
      linkView_(linkView),
      parameterPanel_(parameterPanel),
      teachTable_(teachTable),
      chooseParameterFile_(std::move(chooseParameterFile)) {}

// Defined here because the header only forward-declares QDialog, and unique_ptr needs the complete
// type to delete it.
CompareDialog::~CompareDialog() = default;

void CompareDialog::bind() {
    bindButton(compareButton_, [this](Event e) { CC_BTNCompare(e); });
}

// The widgets that setupUi() creates are children of dialog_ and are deleted with it; ui_ only
// points at them.
void CompareDialog::build() {
    dialog_ = std::make_unique<QDialog>(panel_);
    ui_ = std::make_unique<Ui::CompareDialog>();
    ui_->setupUi(dialog_.get());
    dialog_->resize(kDialogWidth, kDialogHeight);
    for (QTableWidget* table : {ui_->TABLEcompareSet0, ui_->TABLEcompareSet1}) {
        // Counts on File being the last source: with the value 3 its column is 4 and the table
        // gets 5 columns. A source added after it would have no column.
        table->setColumnCount(columnOf(CompareSource::File) + 1);
        table->verticalHeader()->hide();
        // Compact rows: a set has 146 of them.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Has to follow the call for the whole header, which would override it. The field names
        // then get the width they need and the sources share the rest equally.
        table->horizontalHeader()->setSectionResizeMode(kFieldColumn,
                                                        QHeaderView::ResizeToContents);
    }
    bindButton(ui_->BTNcompareReadPanel, [this](Event e) { CC_BTNcompareReadPanel(e); });
    bindButton(ui_->BTNcompareReadRam, [this](Event e) { CC_BTNcompareReadRam(e); });
    bindButton(ui_->BTNcompareReadEeprom, [this](Event e) { CC_BTNcompareReadEeprom(e); });
    bindButton(ui_->BTNcompareFile, [this](Event e) { CC_BTNcompareFile(e); });
    bindToggle(ui_->CHKcompareOnlyDiffering, [this](Event e) { CC_CHKcompareOnlyDiffering(e); });
    bindButton(ui_->BTNcompareTakeRam,
               [this](Event e) { CC_BTNcompareTake(CompareSource::SensorRam, e); });
    bindButton(ui_->BTNcompareTakeEeprom,
               [this](Event e) { CC_BTNcompareTake(CompareSource::SensorEeprom, e); });
    bindButton(ui_->BTNcompareTakeFile,
               [this](Event e) { CC_BTNcompareTake(CompareSource::File, e); });
    // Closing only hides the dialog, so sensor and file readings are still in their columns when
    // it is opened again.
    QObject::connect(ui_->BTNcompareClose, &QPushButton::clicked, dialog_.get(), &QDialog::hide);
}

void CompareDialog::CC_BTNCompare(Event event) {
    if (event == Event::RightClick) {
        help_.showHelpBeside(compareButton_, -40, 10,
                             "COMPARE-BUTTON:\nShow both parameter sets of the panel, the "
                             "sensor's RAM and EEPROM and a parameter FILE side by side, and "
                             "take any of them into the panel.");
        return;
    }
    if (event != Event::Commit) return;
    if (!dialog_) build();
    readPanel();
    showSources();
    // show() does nothing for a dialog that is already open but covered by another window, hence
    // the two calls after it.
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void CompareDialog::CC_BTNcompareReadPanel(Event event) {
    if (event != Event::Commit) return;
    readPanel();
    showSources();
    say("Panel read for comparing", false);
}

// The source names the column to fill and the target the sensor memory to read. readSensor() does
// not check that they belong together, so each handler has to pass a matching pair.
void CompareDialog::CC_BTNcompareReadRam(Event event) {
    if (event == Event::Commit) readSensor(CompareSource::SensorRam, TransferTarget::Ram);
}

void CompareDialog::CC_BTNcompareReadEeprom(Event event) {
    if (event == Event::Commit) readSensor(CompareSource::SensorEeprom, TransferTarget::Eeprom);
}

void CompareDialog::CC_BTNcompareFile(Event event) {
    if (event == Event::Commit) chooseFile();
}

// Rows are hidden while the tables are filled, so a toggle draws them again from the sources at
// hand and reads nothing.
void CompareDialog::CC_CHKcompareOnlyDiffering(Event event) {
    if (event == Event::Commit) showSources();
}

void CompareDialog::CC_BTNcompareTake(CompareSource source, Event event) {
    if (event == Event::Commit) take(source);
}

// The panel column is what SEND would send: the controls collected into a copy of the records,
// so the records and what the panel shows stay as they are.
void CompareDialog::readPanel() {
    const AppState& s = state_;
    SensorConfiguration panel = s.config;
    // The controls cover only the set on display. With set 0 shown, the copy holds set 0 from the
    // controls and set 1 as it stands in the records.
    collectPanelIntoRecords(parameterPanel_.values(), teachTable_.cells(),
                            panel.paramSet(s.currentSet), panel.teachTable(s.currentSet));
    sources_.setPresent(CompareSource::Panel, panel);
}

// Collects both sets in a local configuration that becomes the source only when the whole read
// succeeded. The two refusals return before anything has changed, so an earlier reading stays in
// its column.
void CompareDialog::readSensor(CompareSource source, TransferTarget target) {
    AppState& s = state_;
    // A running loop owns the link between its orders; reading here would interleave with it.
    if (s.loopState == kLoopRunning) {
        say("Sensor not read: stop RUN / VIDEO first!", true);
        return;
    }
    if (commands_.refuseWhileExchangeWaits(source == CompareSource::SensorRam ? "Read RAM"
                                                                              : "Read EEPROM")) {
        // Not say(), which would replace the fuller refusal on the last-command line.
        showInDialog(kLinkBusyText);
        return;
    }
    SensorConfiguration read{};
    bool complete = true;
    {
        const BusyScope busy(linkView_);
        // Stops at the first set that fails: without set 0, set 1 is not asked for. Whatever a
        // failed read left in `got` is copied too, but `read` is then dropped as a whole.
        for (int set = 0; set < kSetCount && complete; ++set) {
            ReadBack got{};
            complete = ReadParameters(commands_.link(), target, set, got).done();
            read.paramSet(set) = got.params;
            read.teachTable(set) = got.table;
        }
    }
    // The panel can be edited while the dialog is open, so its column is brought up to date before
    // the two are compared.
    readPanel();
    const std::string title = sources_.title(source);
    if (complete) {
        sources_.setPresent(source, read);
        say(title + " read for comparing - the panel is unchanged", false);
    } else {
        sources_.setFailed(source, s.statusText);
        say(title + " not read: " + s.statusText, true);
    }
    showSources();
}

void CompareDialog::chooseFile() {
    const FileChoice choice = chooseParameterFile_();
    // Without a chosen file nothing changes: one read earlier keeps its column and can still be
    // taken.
    if (choice.result < 1) {
        say("Parameter not read from file!", true);
        return;
    }
    LoadedParameterFile loaded;
    const FileOutcome outcome = loadParameterFileForDiff(choice.path, loaded);
    // Set before the outcome is looked at, so a file that fails to load also replaces the earlier
    // name. Only the last part of the path is kept: "sets/a.txt" gives "a.txt".
    sources_.setFileName(std::filesystem::path(choice.path).filename().string());
    readPanel();
    // A file can load without error and still hold no parameter section, so that is a case of its
    // own. One with only some sections is accepted, and its coverage goes along with its values.
    if (!outcome.ok()) {
        sources_.setFailed(CompareSource::File, outcome.message);
        say("Parameter file not read: " + outcome.message, true);
    } else if (!holdsAnyParameterSection(loaded.coverage)) {
        sources_.setFailed(CompareSource::File, "no parameter sections");
        say("Not a KAVREL parameter file, nothing read: " + choice.path, true);
    } else {
        sources_.setPresent(CompareSource::File, loaded.config, loaded.coverage);
        say(sources_.title(CompareSource::File) + " read for comparing - the panel is unchanged",
            false);
    }
    showSources();
}

void CompareDialog::take(CompareSource source) {
    // A waiting Get or Send uses the records when its reply arrives; taking now would be lost
    // or sent half.
    if (commands_.refuseWhileExchangeWaits("Take " + sources_.title(source))) {
        showInDialog(kLinkBusyText);
        return;
    }
    AppState& s = state_;
    // When nothing could be taken, the panel, the tables and the status texts stay as they are.
    if (!takeSource(sources_, source, s.config)) return;
    // Must come before readPanel(), which collects from the controls: the other way round, the old
    // control values would cover the records just taken.
    parameterPanel_.showParameterSet(s.currentSet);
    readPanel();
    showSources();
    say(sources_.title(source) + " taken into the panel - not yet sent", false);
}

void CompareDialog::showSources() {
    showSet(ui_->TABLEcompareSet0, 0);
    showSet(ui_->TABLEcompareSet1, 1);
    ui_->BTNcompareTakeRam->setEnabled(sources_.present(CompareSource::SensorRam));
    ui_->BTNcompareTakeEeprom->setEnabled(sources_.present(CompareSource::SensorEeprom));
    ui_->BTNcompareTakeFile->setEnabled(sources_.present(CompareSource::File));
    ui_->BTNcompareTakeFile->setText(QString::fromStdString(sources_.title(CompareSource::File)));
}

// Can be called again at will: setItem() and setHorizontalHeaderItem() delete the item they
// replace.
void CompareDialog::showSet(QTableWidget* table, int set) {
    const CompareTable rows = buildCompareTable(sources_, set);
    auto* header = new QTableWidgetItem(QStringLiteral("Field"));
    table->setHorizontalHeaderItem(kFieldColumn, header);
    for (CompareSource source : kCompareSources) {
        auto* item = new QTableWidgetItem(QString::fromStdString(sources_.header(source)));
        item->setToolTip(QString::fromStdString(sources_.content(source).failure));
        table->setHorizontalHeaderItem(columnOf(source), item);
    }
    // The rows must exist before the loop, as setItem() cannot place an item outside the table.
    table->setRowCount(static_cast<int>(rows.rows.size()));
    const bool onlyDiffering = ui_->CHKcompareOnlyDiffering->isChecked();
    for (int r = 0; r < table->rowCount(); ++r) {
        const CompareRow& row = rows.rows[static_cast<std::size_t>(r)];
        table->setItem(r, kFieldColumn, cellItem(row.field, row.differs, row.differs));
        for (CompareSource source : kCompareSources)
            table->setItem(
                r, columnOf(source),
                cellItem(row.cells[static_cast<std::size_t>(source)], row.differs, false));
        // Set for each row, shown ones too, because a row hidden by an earlier call stays hidden
        // until it is told otherwise.
        table->setRowHidden(r, onlyDiffering && !row.differs);
    }
    const std::size_t differing = rows.differingRows();
    QString title = QStringLiteral("SET%1").arg(set);
    if (differing > 0) title += QStringLiteral(" - %1 differ").arg(differing);
    // The set number doubles as the tab index, so the tabs must stand in set order. Three
    // differing rows in set 1 give "SET1 - 3 differ", none gives "SET1"; hidden rows do not change
    // the count.
    ui_->TABcompareSets->setTabText(set, title);
}

void CompareDialog::say(const std::string& text, bool refused) {
    status_.showNote(text, refused);
    showInDialog(text);
}

void CompareDialog::showInDialog(const std::string& text) {
    // Before build() there is no label, and the text is dropped here.
    if (ui_) ui_->TEXTcompareStatus->setText(QString::fromStdString(text));
}

}  // namespace kavrel
