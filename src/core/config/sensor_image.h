#pragma once

#include <array>
#include <optional>

#include "core/config/panel_controls.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// What the program last knew the sensor's RAM to hold, set by set: the records the sensor last
// reported (a Get from RAM, the identification) or acknowledged (a Send to RAM, a taught row).
// Unknown until then. RAM is meant because the sensor works from it and a Send to RAM is what
// puts a set back.
struct SensorImage {
    std::array<std::optional<ParameterSet>, kSetCount> params{};
    std::array<std::optional<TeachTable>, kSetCount> tables{};

    // A taught row changes one row of a table already known.
    void rememberRow(int set, int row, const TeachVector& vector);
};

// The controls as they would show the sensor's ParameterSet of `set` (normalised, as every shown
// set is); nothing while the sensor's set is unknown.
std::optional<PanelValues> sensorPanelValues(const SensorImage& image, int set);

}  // namespace kavrel
