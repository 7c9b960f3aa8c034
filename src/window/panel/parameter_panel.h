#pragma once

#include <cstdint>
#include <vector>

#include "core/config/panel_controls.h"
#include "core/config/parameter_rules.h"
#include "core/config/parameter_set.h"
#include "window/panel/panel_control_table.h"
#include "window/panel/unsent_edit_marks.h"
#include "window/widgets/control_values.h"
#include "window/widgets/event_adapter.h"

class QWidget;

namespace kavrel {

class MainWindow;

// The parameter pages (PA1, PA2, with NUMmaxvec, the serial-mode ring and the baud-rate ring):
// the controls are a working copy of the current set. showParameterSet fills them from a record,
// collectPanel is the only way edits reach the records, and between the two the callbacks keep
// the vector number, the dimmed controls and the mode-dependent layout consistent.
class ParameterPanel {
  public:
    explicit ParameterPanel(MainWindow& window);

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
    void drawTeachVectors(TeachDrawing drawing, std::uint16_t calcMode, const TeachTable& table);

    MainWindow& window_;
    UnsentEditMarks marks_;
    PanelControlTable controls_;
    std::vector<RingChoice> powerModes_;
};

}  // namespace kavrel
