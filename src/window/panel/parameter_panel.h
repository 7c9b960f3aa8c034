#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

#include "core/config/panel_controls.h"
#include "core/config/parameter_rules.h"
#include "core/config/parameter_set.h"
#include "window/panel/exposure_value.h"
#include "window/panel/panel_control_table.h"
#include "window/panel/unsent_edit_marks.h"
#include "window/ui_pages.h"
#include "window/widgets/control_values.h"
#include "window/widgets/event_adapter.h"

class QAbstractSlider;
class QLabel;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kavrel {

struct AppState;
class Dialogs;
class HelpPlacement;
class ModeLayoutView;
class StatusLine;
class TeachTableEditor;

// The controls of the frame around the pages that show what the displayed set is.
struct ParameterPanelFrame {
    QTabWidget* mainTabs;        // TABmain
    QTabWidget* displayTabs;     // TABdisplay
    QLabel* resultFreqLabel;     // LABELresultFreq
    QLabel* resultAmpLabel;      // LABELresultAmp
    QLabel* setLabel;            // TEXTsetLabel
    QWidget* resultGroup;        // NUMresultGroup
    QAbstractSlider* setSwitch;  // BINSWpset
};

// The parameter pages (PA1, PA2, with NUMmaxvec, the serial-mode ring and the baud-rate ring):
// the controls are a working copy of the current set. showParameterSet fills them from a record,
// collectPanel is the only way edits reach the records, and between the two the callbacks keep
// the vector number, the dimmed controls and the mode-dependent layout consistent.
class ParameterPanel : public QObject {
    Q_OBJECT

  public:
    // The component of PA1 and PA2, so it holds both pages: it fills, binds and collects every
    // control on them. The panel controls (with NUMmaxvec and the serial-mode and baud-rate rings
    // of the other pages) it finds by name under `root`, checked against the control table;
    // `pa1` and `pa2` give it the rest of the two pages (the value texts, the exposure entry, the
    // sections line) and typed access to the controls it handles one by one.
    ParameterPanel(QWidget& root, const ParameterPanelFrame& frame, const Ui::PagePa1* pa1,
                   const Ui::PagePa2* pa2, AppState& state, Dialogs& dialogs, StatusLine& status,
                   HelpPlacement& help, TeachTableEditor& teachTable, ModeLayoutView& modeLayout);

    // Gives every panel control its items and range and shows the current set's start values
    // as they are (a set is normalised only when it is shown).
    void buildControls();
    void bind();

    // showParameterSet: normalises the set's ParameterSet in place and shows it with its
    // TeachTable, the layout and the drawings of its calculation mode.
    void showParameterSet(int set);
    // collectPanel: the controls into the set's ParameterSet and TeachTable.
    void collectPanel(int set);
    // Row 0..20 of the teach table from `vector`.
    void showTeachRow(int row, const TeachVector& vector);

    // The vector-number rule on the values in the controls, with its "INFO!" message.
    void applyVectorLimits(VectorLimitCaller caller);
    // NUMsplitfreq moved by the program for the user (the split-frequency cursor): an edit like
    // one typed.
    void moveSplitFrequency(int frequency);
    // STRINGsections for a max-min window of `pixels`.
    void showSections(std::uint16_t pixels);

    // What the controls hold, in screen units.
    PanelValues values() const;
    // The panel control of this id.
    QWidget* control(PanelControl id) const;

    // The power modes of the identified sensor variant, the items of DROPpowerMode.
    void setPowerModes(const std::vector<RingChoice>& modes);

    // Right-click help of a control of the PA1 or PA2 page, beside TABmain.
    void showHelp(PanelControl id);

    // The marks of the edits not yet collected into the shown set.
    UnsentEditMarks& unsentEdits() { return marks_; }

    void CC_DROPoutmode(Event event);
    void CC_DROPstructgroup(Event event);
    void CC_DROP_TrigMode(Event event);
    void CC_DROPcalcmode(Event event);
    void CC_DROPpowerMode(Event event);
    void CC_DROPmaxminwindow(Event event);
    // NUMfreqbeg, NUMsplitfreq, NUMfreqend.
    void CC_NUMspectrumWindow(Event event);
    // PICBTNfir1..3.
    void CC_PICBTNfir(PanelControl button, Event event);

  signals:
    // The teach vectors of `table` are to be drawn as `drawing` says, for `calcMode`.
    void teachVectorsToDraw(TeachDrawing drawing, std::uint16_t calcMode, const TeachTable& table);
    // The split frequency the spectrum graphs' split cursor is to show.
    void splitFrequencyShown(std::uint16_t frequency);
    // showParameterSet has shown set `set`.
    void setShown(int set);
    // The user chose calculation mode `calcMode` on PA1 (not yet in the records).
    void calcModeChosen(std::uint16_t calcMode);

  private:
    void bindExposureEntry();
    void onEvent(PanelControl id, Event event);
    VectorLimits limits() const;
    void writeControls(const PanelValues& values);
    void showVectorLimits(const VectorLimitOutcome& outcome);
    void showSliders(SliderDimming dimming);
    void showResultLabels(const ResultLabels& labels);
    void showModeSummary(const ModeSummary& summary);
    void showSetName(std::string_view name);
    QSpinBox* maxVecControl() const;

    ParameterPanelFrame frame_;
    const Ui::PagePa1* pa1_;
    const Ui::PagePa2* pa2_;
    ExposureReadout exposure_;
    AppState& state_;
    Dialogs& dialogs_;
    StatusLine& status_;
    HelpPlacement& help_;
    TeachTableEditor& teachTable_;
    ModeLayoutView& modeLayout_;
    UnsentEditMarks marks_;
    PanelControlTable controls_;
    std::vector<RingChoice> powerModes_;
};

}  // namespace kavrel
