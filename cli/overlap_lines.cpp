/*
 * Prints a set's overlapping teach rows, one line each pair.
 */
#include "overlap_lines.h"

#include "core/teach/teach_overlap.h"

namespace kavrel::cli {

void printOverlaps(std::ostream& out, const SensorConfiguration& config, int set) {
    // A copy, so normalising it leaves the caller's configuration as read.
    ParameterSet shown = config.paramSet(set);
    normaliseParameterSet(shown);
    for (const RowOverlap& o :
         findOverlaps(config.teachTable(set), shown.maxVectorNo, shown.calcMode))
        out << "SET" << set << ": " << overlapText(o) << '\n';
}

}  // namespace kavrel::cli
