/*
 * Teaches a row and derives its tolerances from results polled just before. The sensor's set is
 * read first, then results are collected for the watch time, the row is taught, and the proposal
 * computed from the samples goes into the program state's teach table, from which the set is sent
 * back to RAM. A failed exchange or Ctrl-C during the watch ends it before anything is taught.
 */
#include "teach_auto.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "core/teach/steadiness.h"
#include "core/teach/tolerance_proposal.h"
#include "link/sensor_operations.h"
#include "messages.h"
#include "overlap_lines.h"
#include "result_lines.h"

namespace kavrel::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Takes the row from 0 and prints it from 1. Exposure is held in hundredths of a millisecond: 250
// prints as 2.5 ms.
void printVector(int row, const TeachVector& v) {
    std::cout << "row " << row + 1 << ": FREQ " << freqText(v.frequency) << " AMPL " << v.amplitude
              << " AREA " << v.areaRatio << " VLEN " << v.vlen << " DMMV " << v.dmmv << " EXPT "
              << v.exposureTime / 100.0 << " ms\n";
}

}  // namespace

std::optional<std::chrono::milliseconds> watchOption(const VerbArgs& args) {
    const auto text = args.option("--seconds");
    if (!text) return kDefaultWatch;
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    // Refuses empty text and trailing characters ("2s"); the negated range test also catches NaN,
    // for which both comparisons are false.
    if (end == text->c_str() || *end != '\0' || !(seconds >= 0.1 && seconds <= 60.0))
        return std::nullopt;
    return std::chrono::milliseconds(std::lround(seconds * 1000.0));
}

bool teachWithProposedTolerance(SensorSession& session, int set, int row,
                                std::chrono::milliseconds watch) {
    Link& link = session.link();
    AppState& state = session.state();
    // The rows around this one and the mode come from the sensor, so the send changes this row's
    // tolerances and nothing else.
    if (!GetParameters(link, TransferTarget::Ram, set).done()) return false;

    // A copy: normalising it leaves the set in the program state as the sensor gave it.
    ParameterSet params = state.config.paramSet(set);
    normaliseParameterSet(params);

    std::vector<FeatureSample> samples;
    // Whether the part was resting when the teach came.
    SteadinessWatch steadiness(params.calcMode);
    const auto start = Clock::now();
    // The time is checked only between exchanges, so the last one may run past the watch.
    for (auto now = start; now - start < watch; now = Clock::now()) {
        if (!FetchRunResult(link).done() || session.interrupted()) return false;
        samples.push_back(sampleOf(state.runResult));
        steadiness.add(now, samples.back());
    }
    const bool steady = steadiness.steady();

    if (!TeachSpectrum(link, row, set).done()) return false;
    TeachTable& table = state.config.teachTable(set);
    printVector(row, table.rows[static_cast<std::size_t>(row)]);

    const auto proposal =
        proposeTolerance(params.calcMode, params.maxVectorNo, table, row, samples);
    // The row has already been taught here; only the tolerances stay unsent.
    if (!proposal) {
        sayError("kavrelctl teach: calculation mode " + std::to_string(params.calcMode) +
                 " compares no feature; the tolerance was left as it was");
        return false;
    }
    std::cout << "tolerance: " << proposalText(*proposal) << " (" << samples.size()
              << " results over " << std::chrono::duration<double>(watch).count() << " s)\n";
    if (!steady)
        sayError(
            "kavrelctl teach: the part was changing while it was watched: teach again once it "
            "rests");

    ToleranceProposal applied = *proposal;
    if (proposal->largestClearTolerance) applied.tolerance = *proposal->largestClearTolerance;
    // A reference into the program state, so the assignment below is what the send finds there.
    TeachVector& v = table.rows[static_cast<std::size_t>(row)];
    v = withProposal(v, applied);
    std::cout << "row " << row + 1 << ": TOL " << v.tolerance;
    if (applied.exposureTolerance) std::cout << " E-TOL " << v.exposureTolerance / 100.0 << " ms";
    std::cout << '\n';
    const bool sent = SendParameters(link, TransferTarget::Ram, set).done();
    printOverlaps(std::cout, state.config, set);
    return sent;
}

}  // namespace kavrel::cli
