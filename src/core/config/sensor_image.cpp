/*
 * Keeps the known sensor records up to date and derives panel values from them.
 */
#include "core/config/sensor_image.h"

namespace kavrel {

void SensorImage::rememberRow(int set, int row, const TeachVector& vector) {
    std::optional<TeachTable>& table = tables.at(static_cast<std::size_t>(set));
    // Without a known table the row is dropped, as the other 20 would stay unknown.
    if (table) table->rows.at(static_cast<std::size_t>(row)) = vector;
}

std::optional<PanelValues> sensorPanelValues(const SensorImage& image, int set) {
    const std::optional<ParameterSet>& held = image.params.at(static_cast<std::size_t>(set));
    if (!held) return std::nullopt;
    // Normalising a copy leaves the held record as it was stored.
    ParameterSet shown = *held;
    normaliseParameterSet(shown);
    return panelValuesFromSet(shown);
}

}  // namespace kavrel
