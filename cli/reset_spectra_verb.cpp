// reset-spectra: forgets one or all five RAM spectra of a set.
#include "core/protocol/orders.h"
#include "hex_text.h"
#include "link/sensor_operations.h"
#include "result_lines.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

// Takes rows from 1 and passes them on from 0, so --row 4 resets row 3; --all passes one special
// row chosen by the set. Rows up to 21 are accepted although only the first five hold a stored
// spectrum.
int runResetSpectra(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start =
        startVerb("reset-spectra", args, {"--set", "--row", "--expect-serial"}, exit, {"--all"});
    if (!start) return exit;
    // The fallback -1 makes a missing --set recognisable. It is refused below, so the user has to
    // name the set.
    const auto set = setOption(start->args, "--set", -1);
    const auto rowText = start->args.option("--row");
    const bool all = start->args.given("--all");
    // 0 stands for no row at all: rows count from 1.
    const unsigned long row = rowText ? parseNumber(*rowText, kLastRow).value_or(0) : 0;
    if (!set || *set < 0) return usageError("reset-spectra", "--set takes 0 or 1");
    // The first comparison holds when --all and --row are both given or both absent; exactly one
    // is required. A row that did not parse is 0 here and falls below kFirstRow.
    if (all == rowText.has_value() || (rowText && row < kFirstRow) || !start->args.words.empty())
        return usageError("reset-spectra",
                          "give --row 1..21 (rows 1..5 hold a stored spectrum) "
                          "or --all (all five of the set)");

    std::optional<std::int32_t> expected;
    if (!expectedSerialOption(start->args, expected))
        return usageError("reset-spectra", kExpectSerialError);

    // The whole set's spectra go by the row that names them all.
    const int resetRow = all ? (*set == 0 ? ARG_RESET_ALL_SET0 : ARG_RESET_ALL_SET1)
                             : static_cast<int>(row) - kFirstRow;
    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // Checked before the order goes out, so another sensor keeps its spectra.
    if (expected && !session.isExpectedSensor(*expected)) return session.finish(false);
    const Outcome reset = ResetSpectra(session.link(), resetRow, *set).outcome;
    // Having nothing to forget counts as success, like a reset carried out.
    return session.finish(reset == Outcome::Done || reset == Outcome::NothingToDo);
}

}  // namespace kavrel::cli
