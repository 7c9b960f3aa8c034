/*
 * Finds which panel controls and teach cells hold a value that has not been sent. Each comparison
 * first brings both sides to the form the control or cell shows, so differences too small to see
 * do not count. The record is compared first; where the sensor's contents are known, a second pass
 * adds marks to that result and clears none.
 */
#include "core/config/unsent_edits.h"

#include <algorithm>
#include <cmath>

namespace kavrel {

namespace {

// The value as the control shows it, counted in the control's steps. Numerics and sliders cannot
// show a value beyond their range: they stand at the nearer end.
long long shownSteps(const ControlSpec& spec, double value) {
    // With a range of 0 to 100, a record value of 250 and a panel value of 100 both stand at 100
    // and count as equal.
    if (spec.kind == ControlKind::Numeric || spec.kind == ControlKind::Slider)
        value = std::clamp(value, spec.minimum, spec.maximum);
    // Rounding to whole steps absorbs binary noise: with a step of 0.1, both 0.3 and 0.1 + 0.2
    // give 3. The step must not be zero.
    return std::llround(value / spec.step);
}

template <typename Flags>
int countSet(const Flags& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

}  // namespace

int UnsentEdits::controlCount() const {
    return countSet(controls);
}

int UnsentEdits::cellCount() const {
    int n = 0;
    for (const auto& row : cells) n += countSet(row);
    return n;
}

bool controlDiffers(PanelControl id, const PanelValues& record, const PanelValues& panel) {
    const ControlSpec& spec = controlSpec(id);
    return shownSteps(spec, panelValue(record, id)) != shownSteps(spec, panelValue(panel, id));
}

bool cellDiffers(const TeachVector& recordRow, double cell, int column) {
    // Columns count from 1 and the cells from 0; at() throws for a column outside the row.
    const double recorded = cellsFromVector(recordRow).at(static_cast<std::size_t>(column - 1));
    // A cell shows, and is collected as, the field value it will take.
    return fieldFromCell(recorded, column) != fieldFromCell(cell, column);
}

UnsentEdits findUnsentEdits(const ParameterSet& set, const TeachTable& table,
                            const PanelValues& panel, const TeachTableCells& cells) {
    UnsentEdits edits;
    const PanelValues record = panelValuesFromSet(set);
    for (const ControlSpec& spec : panelControls())
        edits.controls.at(static_cast<std::size_t>(spec.id)) =
            controlDiffers(spec.id, record, panel);
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            edits.cells[r][c] = cellDiffers(table.rows[r], cells[r][c], static_cast<int>(c + 1));
    return edits;
}

UnsentEdits findUnsentEdits(const ParameterSet& set, const TeachTable& table,
                            const SensorImage& sensor, int setIndex, const PanelValues& panel,
                            const TeachTableCells& cells) {
    UnsentEdits edits = findUnsentEdits(set, table, panel, cells);
    const std::size_t at = static_cast<std::size_t>(setIndex);
    // When the sensor's values for this set are not known, the marks from the record stand alone.
    // The teach table below is known or unknown separately.
    if (const std::optional<PanelValues> held = sensorPanelValues(sensor, setIndex)) {
        for (const ControlSpec& spec : panelControls())
            if (controlDiffers(spec.id, *held, panel))
                edits.controls.at(static_cast<std::size_t>(spec.id)) = true;
    }
    if (const std::optional<TeachTable>& held = sensor.tables.at(at)) {
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < cells[r].size(); ++c)
                if (cellDiffers(held->rows[r], cells[r][c], static_cast<int>(c + 1)))
                    edits.cells[r][c] = true;
    }
    return edits;
}

UnsentEdits unsentInRecords(const ParameterSet& set, const TeachTable& table,
                            const SensorImage& sensor, int setIndex) {
    // The caller's set stays as it is. Record and panel values both come from this copy, so
    // control marks can only come from the sensor comparison.
    ParameterSet shown = set;
    normaliseParameterSet(shown);
    return findUnsentEdits(shown, table, sensor, setIndex, panelValuesFromSet(shown),
                           cellsFromTable(table));
}

std::string droppedEditsText(int count) {
    if (count <= 0) return {};
    if (count == 1) return "1 unsent edit dropped";
    return std::to_string(count) + " unsent edits dropped";
}

// Needs a count of 1 or more: for 0, droppedEditsText is empty and the note would start with a
// comma.
std::string triggerModeDroppedText(int count) {
    return droppedEditsText(count) +
           ", among them EXT-IN0 TRIG-MODE = MODE 3. Send MODE 3 to the sensor before choosing "
           "SET1; pick another trigger mode to get back to SET0.";
}

}  // namespace kavrel
