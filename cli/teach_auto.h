#pragma once

#include <chrono>
#include <optional>

#include "sensor_session.h"

namespace kavrel::cli {

inline constexpr std::chrono::milliseconds kDefaultWatch{2000};

// teach --tolerance auto: watches the part for `watch`, teaches the row (from 0), sets its TOL and
// E-TOL to what the watched results need and sends the set with its teach table to the sensor's
// RAM. Prints the taught vector, the proposal with its reason and any overlap; false when an
// exchange failed or nothing could be proposed.
// --seconds T (0.1..60) of the watch; the default without it, nothing on a bad value.
std::optional<std::chrono::milliseconds> watchOption(const VerbArgs& args);

bool teachWithProposedTolerance(SensorSession& session, int set, int row,
                                std::chrono::milliseconds watch);

}  // namespace kavrel::cli
