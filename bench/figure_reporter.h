#pragma once

// Google Benchmark programs that print FIGURE lines (figure_line.h) besides the console table.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figure_line.h"

namespace kavrel::bench {

// How one Google Benchmark run becomes a figure.
struct Figure {
    enum class Measure { TimePerIteration, ItemsPerSecond };
    std::string name;
    Measure measure = Measure::TimePerIteration;
    std::string unit = "us";  // ns, us, ms or s for times; "/s" for rates
    std::string reference = "-";
    std::string description;
};

// The console table as usual, and a FIGURE line for each run: the functions named in `figures`
// as given there, any other run as its time per iteration in the benchmark's own unit.
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal: a FIGURE line must start its line in a log too.
    explicit FigureReporter(std::map<std::string, Figure> figures)
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular),
          figures_(std::move(figures)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (failed(run) || run.run_type != Run::RT_Iteration) continue;
            const auto known = figures_.find(run.run_name.function_name);
            if (known == figures_.end()) {
                printFigure(run.benchmark_name(), run.GetAdjustedRealTime(),
                            benchmark::GetTimeUnitString(run.time_unit), "-",
                            "real time per iteration");
                continue;
            }
            const Figure& f = known->second;
            if (f.measure == Figure::Measure::ItemsPerSecond) {
                const auto rate = run.counters.find("items_per_second");
                if (rate != run.counters.end())
                    printFigure(f.name, rate->second.value, f.unit, f.reference, f.description);
                continue;
            }
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            printFigure(f.name, seconds * perSecond(f.unit), f.unit, f.reference, f.description);
        }
    }

  private:
    // Google Benchmark 1.8 replaced error_occurred with skipped.
    template <typename R>
    static bool failed(const R& run) {
        if constexpr (requires { run.skipped; })
            return static_cast<bool>(run.skipped);
        else
            return run.error_occurred;
    }

    static double perSecond(const std::string& unit) {
        if (unit == "ns") return 1e9;
        if (unit == "us") return 1e6;
        if (unit == "ms") return 1e3;
        return 1.0;
    }

    std::map<std::string, Figure> figures_;
};

// The main of a Google Benchmark program that reports FIGURE lines.
inline int runWithFigures(int argc, char** argv, std::map<std::string, Figure> figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter(std::move(figures));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kavrel::bench
