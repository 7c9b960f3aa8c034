#pragma once

#include "config/panel_controls.h"
#include "config/parameter_set.h"

class QWidget;

namespace kavrel {

class MainWindow;

// Moves whole sets between the records and the controls of the parameter pages and the teach
// table. The controls are a working copy: edits reach a record only when the panel is collected.
class ParameterPanel {
  public:
    explicit ParameterPanel(MainWindow& window);

    // Gives every panel control its items and range, the teach table its columns, and shows the
    // current set's start values as they are (a set is normalised only when it is shown).
    void buildControls();

    // showParameterSet: normalises the set's ParameterSet in place and writes it and its
    // TeachTable into the controls.
    void showParameterSet(int set);
    // collectPanel: the controls into the set's ParameterSet and TeachTable. A teach cell that
    // holds no number keeps the record's value.
    void collectPanel(int set);
    // Row 0..20 of the teach table from `vector`.
    void showTeachRow(int row, const TeachVector& vector);

    // The panel control of this id.
    QWidget* control(PanelControl id) const;

  private:
    PanelValues readControls() const;
    void writeControls(const PanelValues& values);
    void showSliderDimming(std::uint16_t exposureMode);
    void showModeTexts(const ParameterSet& set, int setIndex);

    MainWindow& window_;
};

}  // namespace kavrel
