/*
 * Watches the part under the sensor and the teach table while rows are taught, and tells the
 * operator what it finds. A result handed to cycleTaken feeds a steadiness watch and a time window
 * of matched rows, may hold back or raise the teach request, and is then drawn at a limited pace.
 * Changes of cells, modes or the vector number rerun the overlap check instead, which reads the
 * widgets and not the stored parameters. A suggested tolerance waits in proposal_ until TAKE
 * writes it into the cells or the next suggestion drops it.
 */
#include "window/panel/teach_assistant.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "core/config/teach_table_rules.h"
#include "core/state/app_state.h"
#include "core/teach/teach_overlap.h"
#include "link/sensor_operations.h"
#include "ui_teach_assistant.h"
#include "ui_teach_assistant_rows.h"
#include "window/files/file_folders.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"
#include "window/widgets/dialogs.h"

namespace kavrel {
namespace {

// The indicator and the recognition table change at most this often: readable, and cheap at any
// cycle rate.
constexpr std::chrono::milliseconds kShowInterval{250};
// A REC file is read line by line; a longer line is no result line.
constexpr qint64 kMaxRecordingLine = 64 * 1024;
// TOL is column 7, E-TOL column 8 of the teach table; E-TOL shows milliseconds.
constexpr int kToleranceColumn = 7;
constexpr int kExposureToleranceColumn = 8;

const char* const kCommand = "TEACH ASSISTANT";

// Works on a copy of the label's palette and replaces the Window role alone, so the text colour
// and the other roles stay as they were.
void paint(QLabel* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, colour);
    label->setPalette(colours);
}

}  // namespace

TeachAssistant::TeachAssistant(const Place& place, Collaborators with)
    : place_(place),
      with_(with),
      ui_(std::make_unique<Ui::TeachAssistant>()),
      rows_(std::make_unique<Ui::TeachAssistantRows>()) {
    // The teach table's parent stands for the page. Widgets made under it belong to Qt's parent
    // tree and go with it, while ui_ and rows_ hold just the pointers to them.
    QWidget* pageWidget = place.teachTable->parentWidget();
    auto* column = new QWidget(pageWidget);
    ui_->setupUi(column);
    place.correlationColumn->insertWidget(2, column);
    // The two row controls leave their container for the rows of the teach controls.
    auto* holder = new QWidget(pageWidget);
    rows_->setupUi(holder);
    // Hiding the holder does not hide the two controls: the inserts below give them the parent of
    // the layout they move into, and the holder stays behind empty.
    holder->hide();
    // Stretch 1 gives the warning the spare width of its row; the check box below is inserted
    // without any.
    place.setNameRow->insertWidget(1, rows_->TEXTrowOverlaps, 1);
    place.autoIncrementRow->insertWidget(1, rows_->CHKteachWhenSteady);
    QTableWidget* table = ui_->TABLErecognition;
    table->horizontalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Defined here because the header only forward-declares the two Ui types, and unique_ptr needs
// them complete to delete them.
TeachAssistant::~TeachAssistant() = default;

void TeachAssistant::bind(QComboBox* calcMode, QComboBox* evalMode) {
    connect(ui_->BTNsuggestTolerance, &QPushButton::clicked, this, [this] { suggestTolerance(); });
    connect(ui_->BTNtakeTolerance, &QPushButton::clicked, this, [this] { takeTolerance(); });
    connect(ui_->BTNrecognitionFile, &QPushButton::clicked, this, [this] { countRecording(); });
    // A new length starts a new window: the results gathered so far are dropped and the table
    // shows an empty count until the next refresh.
    connect(ui_->NUMrecognitionSeconds, &QSpinBox::valueChanged, this, [this](int s) {
        recognitionWindow_ = RecognitionWindow(std::chrono::seconds(s));
        showRecognition({});
    });
    connect(&with_.table, &TeachTableEditor::cellValuesChanged, this, [this] { showOverlaps(); });
    for (QComboBox* mode : {calcMode, evalMode})
        connect(mode, &QComboBox::currentIndexChanged, this, [this] { showOverlaps(); });
    connect(place_.maxVec, &QSpinBox::valueChanged, this, [this] { showOverlaps(); });
}

// Starts from the stored table and lays the cells over it, so edits not yet sent take part in the
// overlap check and in the proposal.
TeachTable TeachAssistant::shownTable() const {
    TeachTable table = with_.state.currentTeachTable();
    collectTableCells(with_.table.cells(), table);
    return table;
}

// Read from the panel, so the overlaps and the proposal follow a mode that is chosen but not sent.
// The steadiness watch of the loop takes the mode of currentParams() instead.
std::uint16_t TeachAssistant::shownCalcMode() const {
    return with_.panel.values().calcMode;
}

std::uint16_t TeachAssistant::shownVectorNumber() const {
    return with_.panel.values().maxVectorNo;
}

// Runs for each reported cell change, so filling the table cell by cell judges it again and again
// on the way. Keep it cheap and free of writes to the cells, which would call it anew.
void TeachAssistant::showOverlaps() {
    // The panel fills its rings and the table its cells after the start; until then there is
    // nothing to judge.
    if (!place_.teachTable->item(kTeachRows - 1, kTeachDataColumns - 1)) return;
    const auto overlaps = findOverlaps(shownTable(), shownVectorNumber(), shownCalcMode());
    QStringList lines;
    for (const RowOverlap& o : overlaps) lines << QString::fromStdString(overlapText(o));
    // The line beside the set name names the first pair; the tooltip says it all.
    QString shown;
    if (!overlaps.empty()) {
        // Rows count from 0 in the pairs and from 1 on the page. Three pairs of which the first is
        // (2, 4) read "rows 3 and 5 overlap, +2"; with no pair the text stays empty and wipes an
        // earlier warning.
        shown = QStringLiteral("rows %1 and %2 overlap")
                    .arg(overlaps.front().first + 1)
                    .arg(overlaps.front().second + 1);
        if (overlaps.size() > 1) shown += QStringLiteral(", +%1").arg(overlaps.size() - 1);
    }
    rows_->TEXTrowOverlaps->setText(shown);
    rows_->TEXTrowOverlaps->setToolTip(lines.join('\n'));
    // Goes out with an empty list too, so that a receiver can take its old marks away.
    emit overlapsJudged(overlaps);
    // The vector number gives the recognition table its rows.
    if (with_.state.loopState != kLoopRunning) showRecognition(shownCounts_);
}

// Forgets the samples and matches of the loop before, so they cannot count towards this one.
// Resetting lastShown_ makes the first cycle draw at once instead of waiting out the interval.
void TeachAssistant::loopStarted() {
    steadiness_.clear();
    steadiness_.setCalcMode(with_.state.currentParams().calcMode);
    recognitionWindow_.clear();
    lastShown_.reset();
}

void TeachAssistant::cycleTaken(const RunResult& result) {
    const auto now = Clock::now();
    // Handed over in every cycle and ahead of the sample, so a mode changed while the loop runs
    // applies from this sample on.
    steadiness_.setCalcMode(with_.state.currentParams().calcMode);
    steadiness_.add(now, sampleOf(result));
    recognitionWindow_.add(now, result.matchedVector);
    // Comes after the sample is added, so holding or releasing a teach rests on this cycle's
    // result and not on the one before.
    serveSteadyTeach(now);
    // A turn from changing to steady or back shows at once; the time counts on at the pace.
    const bool turned = steadiness_.steady() != shownSteady_;
    // With cycles at 0, 100, 200 and 300 ms and no turn, the first and the last are drawn: 200 ms
    // is still below the interval of 250 ms. A turn at 100 ms would be drawn there and restart the
    // interval.
    if (turned || !lastShown_ || now - *lastShown_ >= kShowInterval) {
        lastShown_ = now;
        showSteadiness(now);
        showRecognition(recognitionWindow_.counts());
    }
}

// A teach still held is reported as given up, because it is the cycles that release it and none
// follow.
void TeachAssistant::loopEnded() {
    if (steadyTeach_.cancel())
        with_.effects.showCommandOutcome("TEACH", false,
                                         "row " + std::to_string(heldRow_ + 1) +
                                             " given up: the loop ended before the part rested");
    // Without results nothing is known of the part.
    shownSteady_ = false;
    ui_->LABELsteadiness->setText(QStringLiteral("NO\nRESULTS"));
    paint(ui_->LABELsteadiness,
          ui_->LABELsteadiness->parentWidget()->palette().color(QPalette::Window));
    // The pace may have left out the last cycles, so the window's final counts are drawn once
    // more.
    showRecognition(recognitionWindow_.counts());
}

void TeachAssistant::serveSteadyTeach(Clock::time_point now) {
    AppState& s = with_.state;
    // Unticking the box does not drop a teach already held: it is served on until it is released
    // or given up.
    if (!rows_->CHKteachWhenSteady->isChecked() && !steadyTeach_.holding()) return;
    const std::string row = "row " + std::to_string(s.currentRow + 1);
    switch (steadyTeach_.cycle(s.teachRequest == 1, steadiness_.steady(), now)) {
        case SteadyTeach::Step::Hold:
            // Taking the request down keeps this cycle from teaching the changing part. The row is
            // remembered with it, since the operator may choose another row while the teach waits.
            s.teachRequest = 0;
            heldRow_ = s.currentRow;
            with_.effects.showCommandOutcome("TEACH", true,
                                             row + " waits for the part to rest (it is changing)");
            break;
        case SteadyTeach::Step::Release:
            // If row index 4 was held and index 7 has been chosen since, the teach still goes to
            // index 4. The row is set before the request is raised, as the request itself names
            // none.
            s.currentRow = heldRow_;
            s.teachRequest = 1;
            break;
        case SteadyTeach::Step::GiveUp:
            with_.effects.showCommandOutcome(
                "TEACH", false,
                "row " + std::to_string(heldRow_ + 1) + " given up: the part did not rest within " +
                    std::to_string(kSteadyTeachTimeout.count()) + " s");
            break;
        // These steps leave teachRequest and the row as they stand.
        case SteadyTeach::Step::Nothing:
        case SteadyTeach::Step::Serve:
        case SteadyTeach::Step::Waiting:
            break;
    }
}

void TeachAssistant::showSteadiness(Clock::time_point now) {
    const auto since = steadiness_.steadySince();
    const auto steadyFor = since ? std::optional<Clock::duration>(now - *since) : std::nullopt;
    // cycleTaken compares the next cycle with this flag; if it were not updated here, one turn
    // would count as new in every cycle and defeat the pace.
    shownSteady_ = since.has_value();
    // Two lines in the narrow column: "STEADY" over "1.2 s".
    QString shown = QString::fromStdString(steadinessText(steadyFor));
    // Only the first blank turns into a line break, so the one between number and unit stays. A
    // text without a blank is left alone.
    if (const auto gap = shown.indexOf(QChar(' ')); gap >= 0) shown[gap] = QChar('\n');
    ui_->LABELsteadiness->setText(shown);
    paint(ui_->LABELsteadiness, since ? QColor(128, 255, 128) : QColor(255, 200, 64));
}

// Keeps the counts, so showOverlaps can redraw them for another vector number without new results.
void TeachAssistant::showRecognition(const Recognition& counts) {
    shownCounts_ = counts;
    QTableWidget* table = ui_->TABLErecognition;
    // Rows as low as the correlation table's, which the teach table gives its font.
    const QHeaderView* like = place_.correlationTable->verticalHeader();
    table->setFont(place_.correlationTable->font());
    table->verticalHeader()->setMinimumSectionSize(like->minimumSectionSize());
    table->verticalHeader()->setDefaultSectionSize(like->defaultSectionSize());
    const int rows = activeRows(shownVectorNumber());
    // One row more than the active ones: with 5 active rows the table has 6, labelled 1 to 5 and
    // "-", the last for results that matched no row.
    table->setRowCount(rows + 1);
    QStringList labels;
    for (int row = 0; row <= rows; ++row) {
        const bool none = row == rows;
        labels << (none ? QStringLiteral("-") : QString::number(row + 1));
        const std::size_t n = none ? counts.none : counts.perRow[static_cast<std::size_t>(row)];
        auto* item = table->item(row, 0);
        // Items are made only for rows the table has just gained; the others are reused and get a
        // new text.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, 0, item);
        }
        item->setText(QString::number(n));
    }
    table->setVerticalHeaderLabels(labels);
    table->setToolTip(QStringLiteral("%1 results").arg(counts.total));
}

// The text becomes the tooltip of TAKE on a refusal as well, so the disabled button tells why
// there is nothing to take.
void TeachAssistant::showProposalText(const std::string& text, bool ok) {
    with_.effects.showCommandOutcome("SUGGEST TOL", ok, text);
    ui_->BTNtakeTolerance->setToolTip(QString::fromStdString(text));
}

void TeachAssistant::suggestTolerance() {
    AppState& s = with_.state;
    // The old proposal goes first, so each early return below leaves TAKE disabled and nothing for
    // takeTolerance to write.
    proposal_.reset();
    ui_->BTNtakeTolerance->setText(QStringLiteral("TAKE"));
    ui_->BTNtakeTolerance->setEnabled(false);
    std::vector<FeatureSample> samples;
    if (s.loopState == kLoopRunning) {
        // While the loop runs it does the fetching, so the samples come from its watch and the
        // button starts no exchange of its own.
        samples = steadiness_.restingSamples();
        if (samples.empty()) {
            showProposalText("the part is changing: SUGGEST again once it is STEADY", false);
            return;
        }
    } else {
        // No loop: the button watches the part itself for as long as a proposal looks back.
        if (with_.commands.refuseWhileExchangeWaits("SUGGEST TOL")) return;
        // A watch of its own, so these samples do not mix with those of the loop in steadiness_.
        SteadinessWatch watch(shownCalcMode());
        const auto start = Clock::now();
        for (auto now = start; now - start < kRestingSpan; now = Clock::now()) {
            // A failed fetch or a quit ends the suggestion, and the samples gathered so far are
            // discarded.
            if (!FetchRunResult(with_.link).done() || s.quitRequest == 1) {
                with_.effects.showStatus(s.statusText);
                with_.effects.showCommandOutcome("SUGGEST TOL", false, s.statusText);
                return;
            }
            samples.push_back(sampleOf(s.runResult));
            watch.add(now, samples.back());
        }
        if (!watch.steady()) {
            showProposalText("the part was changing: SUGGEST again once it rests", false);
            return;
        }
    }
    const int row = s.currentRow;
    proposal_ = proposeTolerance(shownCalcMode(), shownVectorNumber(), shownTable(), row, samples);
    if (!proposal_) {
        showProposalText("the calculation mode compares no feature", false);
        return;
    }
    showProposalText("row " + std::to_string(row + 1) + ": " + proposalText(*proposal_), true);
    // The button carries the TOL it would write, so the proposal reads at a glance.
    const ToleranceProposal& p = *proposal_;
    // A proposed TOL of 12 with a largest clear one of 9 shows "TOL 9"; without a clear value it
    // shows "TOL 12". takeTolerance must choose the same way, or the button would promise another
    // number than it writes.
    ui_->BTNtakeTolerance->setText(
        QStringLiteral("TOL %1").arg(p.largestClearTolerance.value_or(p.tolerance)));
    ui_->BTNtakeTolerance->setEnabled(true);
}

void TeachAssistant::takeTolerance() {
    if (!proposal_) return;
    const ToleranceProposal& p = *proposal_;
    // Where the proposal overlaps another row, the largest TOL that does not is taken.
    const std::uint16_t tolerance = p.largestClearTolerance.value_or(p.tolerance);
    // The row comes from the proposal, not from the selector, so choosing another row in between
    // does not divert the write. The table counts from 1, the proposal from 0.
    const int row = p.row + 1;
    with_.table.setCell(row, kToleranceColumn, tolerance);
    std::string text = "row " + std::to_string(row) + " TOL " + std::to_string(tolerance);
    if (p.exposureTolerance) {
        // The proposal holds hundredths: 150 goes into the cell as 1.5 and into the text as "E-TOL
        // 1.50".
        with_.table.setCell(row, kExposureToleranceColumn, *p.exposureTolerance / 100.0);
        char etol[32];
        std::snprintf(etol, sizeof etol, " E-TOL %.2f", *p.exposureTolerance / 100.0);
        text += etol;
    }
    with_.effects.showCommandOutcome("SUGGEST TOL", true, text + " in the table, not sent yet");
    // p refers into proposal_, so the reset has to follow its last use.
    proposal_.reset();
    ui_->BTNtakeTolerance->setText(QStringLiteral("TAKE"));
    ui_->BTNtakeTolerance->setEnabled(false);
}

void TeachAssistant::countRecording() {
    FileRequest request;
    request.directory = with_.folders.dialogFolder(FileKind::Recording);
    request.filter = "*.csv";
    request.title = "Count the results of a REC file";
    const FileChoice choice = with_.dialogs.selectFile(request);
    if (choice.result < 1) return;
    // The folder is remembered even if the file then turns out to be unreadable.
    with_.folders.remember(FileKind::Recording, choice.path);
    const QString path = QString::fromStdString(choice.path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        with_.effects.showCommandOutcome("REC", false, "could not be read: " + choice.path);
        return;
    }
    Recognition counts;
    while (!file.atEnd()) {
        // A longer line arrives in pieces over several reads, which bounds the memory a file
        // without line breaks can take.
        const QByteArray line = file.readLine(kMaxRecordingLine);
        const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
        // A line that yields no match result, such as a heading, is left out of the count.
        if (const auto row = matchedRowOfRecordingLine(text)) counts.add(*row);
    }
    // Takes the place of the live counts; if a loop is running, its next refresh overwrites them
    // again.
    showRecognition(counts);
    with_.effects.showCommandOutcome(
        "REC", true, std::to_string(counts.total) + " results counted from " + choice.path);
}

}  // namespace kavrel
