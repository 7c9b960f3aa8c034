#pragma once

// Every benchmark program prints its figures also as machine-readable lines, which
// bench/run_all.sh collects into docs/BENCHMARKS.md:
//
//   FIGURE <name> <value> <unit> <reference> <description ...>
//
// name and unit carry no blanks. reference is "-" when there is none, a plain number in the
// figure's unit when the figure is compared with it (the report gives the ratio), or a goal
// "<=N" / ">=N" (the report gives the ratio and whether the goal is met). The description is the
// rest of the line.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kavrel::bench {

// KAVREL_FIGURE_SUFFIX is appended to every figure name, so a second run of a program (the
// window benchmarks under a real X server, say) is told apart from the first in the report.
inline void printFigure(const std::string& name, double value, const std::string& unit,
                        const std::string& reference, const std::string& description) {
    const char* suffix = std::getenv("KAVREL_FIGURE_SUFFIX");
    const std::string shown = name + (suffix ? suffix : "");
    std::printf("FIGURE %s %.6g %s %s %s\n", shown.c_str(), value, unit.c_str(), reference.c_str(),
                description.c_str());
    std::fflush(stdout);
}

// A reference number in the form FIGURE lines carry.
inline std::string referenceValue(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace kavrel::bench
