// teach: one teach-table row taught from what the sensor sees now.
#include <iostream>

#include "hex_text.h"
#include "link/sensor_operations.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runTeach(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("teach", args, {"--set", "--row"}, exit);
    if (!start) return exit;
    const auto set = setOption(start->args, "--set", -1);
    const auto rowText = start->args.option("--row");
    const auto row = rowText ? parseNumber(*rowText, 20) : std::nullopt;
    if (!set || *set < 0) return usageError("teach", "--set takes 0 or 1");
    if (!row || !start->args.words.empty())
        return usageError("teach", "--row takes a row from 0 to 20");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    const int r = static_cast<int>(*row);
    const bool ok = TeachSpectrum(session.link(), r, *set) == 1;
    if (ok) {
        const TeachVector& v =
            session.state().config.teachTable(*set).rows[static_cast<std::size_t>(r)];
        std::cout << "row " << r << ": FREQ " << v.frequency << " AMPL " << v.amplitude << " AREA "
                  << v.areaRatio << " VLEN " << v.vlen << " DMMV " << v.dmmv << " EXPT "
                  << v.exposureTime / 100.0 << '\n';
    }
    return session.finish(ok);
}

}  // namespace kavrel::cli
