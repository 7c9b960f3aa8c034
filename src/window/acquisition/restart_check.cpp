/*
 * Reads back the sets the sensor was known to hold and compares them with that record,
 * s.sensorRam. The reads go into local copies first, so a failed read leaves the record as it was
 * and returns true, like a match. Only a difference overwrites the record, refreshes the marks,
 * calls tell_ and returns false.
 */
#include "window/acquisition/restart_check.h"

#include <string>
#include <utility>

#include "core/config/set_comparison.h"
#include "core/state/app_state.h"
#include "link/sensor_operations.h"
#include "window/link_events.h"
#include "window/panel/unsent_edit_marks.h"

namespace kavrel {

RestartCheck::RestartCheck(AppState& state, Link& link, UnsentEditMarks& marks, LinkEvents& events,
                           std::function<void(const CommandOutcome&)> tell)
    : state_(state), link_(link), marks_(marks), events_(events), tell_(std::move(tell)) {}

bool RestartCheck::run() {
    AppState& s = state_;
    const std::string sensor = "sensor " + std::to_string(s.hardwareRecord.serialNumber);
    // The reads are the check's own: the status line keeps what the reconnect said.
    const std::string statusText = s.statusText;
    // Starts from the panel's values, and a set skipped below keeps them: with only SET1 known,
    // SET0 is not read and stays as in s.config.
    SensorConfiguration now = s.config;
    SensorImage readBack;
    for (int set = 0; set < kSetCount; ++set) {
        const auto at = static_cast<std::size_t>(set);
        if (!s.sensorRam.params.at(at) && !s.sensorRam.tables.at(at)) continue;
        ReadBack read{};
        if (!ReadParameters(link_, TransferTarget::Ram, set, read).done()) {
            events_.add(sensor + " back; SET" + std::to_string(set) +
                        " could not be read back: " + s.statusText);
            // Restored only after the event has quoted the status text the read left.
            s.statusText = statusText;
            return true;
        }
        now.paramSet(set) = read.params;
        now.teachTable(set) = read.table;
        readBack.params.at(at) = read.params;
        readBack.tables.at(at) = read.table;
    }
    s.statusText = statusText;

    const SensorChange change = compareWithKnown(s.sensorRam, now);
    if (change.empty()) {
        events_.add(sensor + " back, holding the sets it held");
        return true;
    }
    // Sets that were not read have empty entries here and keep their old record. The record
    // changes before refresh(), so the marks can follow what the sensor holds now.
    for (int set = 0; set < kSetCount; ++set) {
        const auto at = static_cast<std::size_t>(set);
        if (readBack.params.at(at)) s.sensorRam.params.at(at) = readBack.params.at(at);
        if (readBack.tables.at(at)) s.sensorRam.tables.at(at) = readBack.tables.at(at);
    }
    marks_.refresh();
    const std::string text = sensorRestartedText(change);
    events_.add(sensor + ": " + text);
    tell_({"RECONNECT: " + text, true});
    return false;
}

}  // namespace kavrel
