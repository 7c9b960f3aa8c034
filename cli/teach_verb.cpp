// teach: one teach-table row taught from what the sensor sees now.
#include <iostream>

#include "hex_text.h"
#include "link/sensor_operations.h"
#include "record_output.h"
#include "result_lines.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "teach_auto.h"
#include "verb.h"

namespace kavrel::cli {

// Settles every usage question before the session opens, then either hands over to
// teachWithProposedTolerance or teaches the row once and prints the stored vector. Both ways end
// in finish, which turns success or failure into the exit code.
int runTeach(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb(
        "teach", args,
        {"--set", "--row", "--expect-serial", kFormatOption, "--tolerance", "--seconds"}, exit);
    if (!start) return exit;
    // The fallback -1 makes a missing --set fail the check below like a bad value; the set has no
    // default.
    const auto set = setOption(start->args, "--set", -1);
    const auto rowText = start->args.option("--row");
    // 0 stands for no row at all: rows count from 1.
    const unsigned long row = rowText ? parseNumber(*rowText, kLastRow).value_or(0) : 0;
    if (!set || *set < 0) return usageError("teach", "--set takes 0 or 1");
    // Stray words are refused here too, under the same message.
    if (row < kFirstRow || !start->args.words.empty())
        return usageError("teach", "--row takes a row from 1 to 21");
    std::optional<std::int32_t> expected;
    if (!expectedSerialOption(start->args, expected))
        return usageError("teach", kExpectSerialError);

    const auto tolerance = start->args.option("--tolerance");
    if (tolerance && *tolerance != "auto") return usageError("teach", "--tolerance takes auto");
    const auto watch = watchOption(start->args);
    // Without --seconds the watch holds the default, so only a bad value leaves it empty. The
    // second test refuses --seconds where nothing would be watched.
    if (!watch || (start->args.option("--seconds") && !tolerance))
        return usageError("teach", "--seconds takes 0.1 to 60 seconds, with --tolerance auto");
    // The automatic way writes plain lines to standard output, which would break CSV or JSON.
    if (tolerance && start->link.format != OutputFormat::Text)
        return usageError("teach", "--tolerance auto prints text only");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    if (expected && !session.isExpectedSensor(*expected)) return session.finish(false);
    // The user's rows count from 1, the table's from 0: row 21 becomes index 20.
    const int index = static_cast<int>(row) - kFirstRow;
    if (tolerance) return session.finish(teachWithProposedTolerance(session, *set, index, *watch));
    const bool ok = TeachSpectrum(session.link(), index, *set).done();
    // The vector is read from the program state only after a successful teach; otherwise the row
    // there need not be what the sensor holds.
    if (ok) {
        const TeachVector& v =
            session.state().config.teachTable(*set).rows[static_cast<std::size_t>(index)];
        // Text prints the row as the user gave it. The record carries scaled numbers: a frequency
        // of 123 becomes 12.3 lines, an exposure of 250 becomes 2.5 ms.
        if (start->link.format == OutputFormat::Text)
            std::cout << "row " << row << ": FREQ " << freqText(v.frequency) << " AMPL "
                      << v.amplitude << " AREA " << v.areaRatio << " VLEN " << v.vlen << " DMMV "
                      << v.dmmv << " EXPT " << v.exposureTime / 100.0 << " ms\n";
        else
            printRecord(start->link.format, {{"row", static_cast<int>(row)},
                                             {"freq_lines", v.frequency / 10.0},
                                             {"ampl", v.amplitude},
                                             {"area", v.areaRatio},
                                             {"vlen", v.vlen},
                                             {"dmmv", v.dmmv},
                                             {"expt_ms", v.exposureTime / 100.0}});
    }
    return session.finish(ok);
}

}  // namespace kavrel::cli
