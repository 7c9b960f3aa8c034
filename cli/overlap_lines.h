#pragma once

#include <ostream>

#include "core/config/parameter_set.h"

namespace kavrel::cli {

// One line per pair of the set's active rows whose tolerance boxes overlap in the set's
// calculation mode, "SET0: rows 2 and 4 overlap in FREQ/AMPL/EXPT: a part may match either";
// nothing when none do. The set is judged as the window shows it, brought into range.
void printOverlaps(std::ostream& out, const SensorConfiguration& config, int set);

}  // namespace kavrel::cli
