#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/teach/recognition_counts.h"
#include "core/teach/steadiness.h"
#include "core/teach/steady_teach.h"
#include "core/teach/teach_overlap.h"
#include "core/teach/tolerance_proposal.h"
#include "window/acquisition/cycle_observer.h"

class QBoxLayout;
class QComboBox;
class QSpinBox;
class QTableWidget;

namespace Ui {
class TeachAssistant;
class TeachAssistantRows;
}  // namespace Ui

namespace kavrel {

class Dialogs;
class FileFolders;
class Link;
class ParameterPanel;
class SensorCommands;
class TeachTableEditor;
class StatusLine;
struct AppState;

// The teach page's help beside the specified teach flow, which it leaves as it is: whether the
// part under the sensor is steady and for how long, "teach when steady", a proposed tolerance for
// the row last taught or chosen that one click writes into the table as ordinary unsent edits,
// the rows whose tolerance boxes overlap, and how the results of the last seconds (or of a REC
// file) were recognised. Its own texts go to its labels and to the last-command line.
class TeachAssistant : public QObject, public CycleObserver {
    Q_OBJECT

  public:
    struct Collaborators {
        AppState& state;
        Link& link;
        SensorCommands& commands;
        TeachTableEditor& table;
        ParameterPanel& panel;
        Dialogs& dialogs;
        FileFolders& folders;
        StatusLine& effects;
    };

    // Where on the teach page its controls go, and what of the page it reads.
    struct Place {
        QBoxLayout* setNameRow;         // TEXTsetName's row: the overlap warning
        QBoxLayout* autoIncrementRow;   // CHECKBOXautoIncrement's row: TEACH WHEN STEADY
        QBoxLayout* correlationColumn;  // TABLEcorrelation's column: the rest, under the table
        // TABLEteach, judged once it has all its cells.
        const QTableWidget* teachTable;
        // TABLEcorrelation, whose rows the recognition table's rows match.
        const QTableWidget* correlationTable;
        QSpinBox* maxVec;  // NUMmaxvec
    };

    // Puts its controls onto the teach page without taking the teach table any of its height.
    TeachAssistant(const Place& place, Collaborators with);
    ~TeachAssistant() override;

    // Buttons, the option and what makes the overlaps be judged again: the table's cells, the
    // calculation and evaluation modes (`calcMode`, `evalMode` of PA1) and the vector number.
    void bind(QComboBox* calcMode, QComboBox* evalMode);

    void loopStarted() override;
    void cycleTaken(const RunResult& result) override;
    void loopEnded() override;

    // The overlaps of the active rows as the table and the panel show them now.
    void showOverlaps();

  signals:
    // Every time the overlaps were judged: the evaluation graphs mark the same pairs.
    void overlapsJudged(const std::vector<RowOverlap>& overlaps);

  private:
    using Clock = std::chrono::steady_clock;

    void suggestTolerance();
    void takeTolerance();
    void countRecording();
    // The teach flag of this cycle, held back or raised again as "teach when steady" says.
    void serveSteadyTeach(Clock::time_point now);
    void showSteadiness(Clock::time_point now);
    void showRecognition(const Recognition& counts);
    // The table as the cells show it, and the mode and vector number as the panel does.
    TeachTable shownTable() const;
    std::uint16_t shownCalcMode() const;
    std::uint16_t shownVectorNumber() const;
    // The proposal's outcome in the last-command line and on TAKE.
    void showProposalText(const std::string& text, bool ok);

    Place place_;
    Collaborators with_;
    std::unique_ptr<Ui::TeachAssistant> ui_;
    std::unique_ptr<Ui::TeachAssistantRows> rows_;
    SteadinessWatch steadiness_;
    SteadyTeach steadyTeach_;
    std::uint16_t heldRow_ = 0;
    RecognitionWindow recognitionWindow_{std::chrono::seconds(10)};
    Recognition shownCounts_;
    std::optional<ToleranceProposal> proposal_;
    std::optional<Clock::time_point> lastShown_;
    bool shownSteady_ = false;
};

}  // namespace kavrel
