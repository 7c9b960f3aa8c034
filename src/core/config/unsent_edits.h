#pragma once

#include <array>
#include <string>

#include "core/config/panel_controls.h"
#include "core/config/parameter_set.h"
#include "core/config/sensor_image.h"
#include "core/config/teach_table_rules.h"

namespace kavrel {

// The edits on the panel that have not reached the shown set's record yet: the controls and teach
// cells whose value differs from it. Values are compared as the controls show them, so a value
// that only looks different by rounding (an exposure of 1.239 ms in a cell that shows and keeps
// 1.23) counts as the same, and a record value beyond a control's range counts as the value the
// control clamps it to.
struct UnsentEdits {
    std::array<bool, kPanelControlCount> controls{};
    // cells[row - 1][column - 1]
    std::array<std::array<bool, kTeachDataColumns>, kTeachRows> cells{};

    bool control(PanelControl id) const { return controls.at(static_cast<std::size_t>(id)); }
    bool cell(int row, int column) const {
        return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
    }
    int controlCount() const;
    int cellCount() const;
    int count() const { return controlCount() + cellCount(); }
};

// One control: `record` is the shown set as panelValuesFromSet gives it, `panel` what the controls
// hold.
bool controlDiffers(PanelControl id, const PanelValues& record, const PanelValues& panel);
// One cell (column from 1) against the row of the record it shows.
bool cellDiffers(const TeachVector& recordRow, double cell, int column);

UnsentEdits findUnsentEdits(const ParameterSet& set, const TeachTable& table,
                            const PanelValues& panel, const TeachTableCells& cells);

// As above, and also every control and cell whose value differs from what the sensor's RAM is
// known to hold for set `setIndex`: a value read from a file, or one a restarted sensor lost, has
// not been sent even while the panel shows the record unchanged.
UnsentEdits findUnsentEdits(const ParameterSet& set, const TeachTable& table,
                            const SensorImage& sensor, int setIndex, const PanelValues& panel,
                            const TeachTableCells& cells);

// What a set not on the panel holds apart from the sensor, as the panel would mark it once shown.
UnsentEdits unsentInRecords(const ParameterSet& set, const TeachTable& table,
                            const SensorImage& sensor, int setIndex);

// The status-line note of a flow that replaced `count` unsent edits; empty for none.
std::string droppedEditsText(int count);

// The note of a set switch to SET1 whose `count` dropped edits held MODE 3 of the trigger mode:
// SET1 takes SET0's trigger mode as the record holds it, which is not 3, so the switch is dimmed
// now. It says what to do instead.
std::string triggerModeDroppedText(int count);

}  // namespace kavrel
