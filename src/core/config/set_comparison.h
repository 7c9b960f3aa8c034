#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/config/parameter_set.h"
#include "core/config/sensor_image.h"

namespace kavrel {

// What one set of the sensor holds now apart from what the program knew it to hold.
struct SetChange {
    int set = 0;
    std::vector<std::string_view> parameters;  // word names in wire order
    std::vector<int> teachRows;                // rows counted from 1, as on screen
};

struct SensorChange {
    std::vector<SetChange> sets;
    bool empty() const { return sets.empty(); }
};

// Set by set, word by word, what the sensor reports now against what it was known to hold; a
// set or table that was never known is not compared.
SensorChange compareWithKnown(const SensorImage& known, const SensorConfiguration& now);

// "SET0 teach rows 1, 2, 3; SET1 Power, Calc-Mode" (long lists end in "and 4 more").
std::string sensorChangeText(const SensorChange& change);

// The last-command line's and the link event list's note when a sensor that came back (same
// serial number) holds other sets than before: it restarted and lost what was sent or taught.
std::string sensorRestartedText(const SensorChange& change);

}  // namespace kavrel
