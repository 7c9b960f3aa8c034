// reset-spectra: forgets one or all five RAM spectra of a set.
#include "hex_text.h"
#include "link/sensor_operations.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runResetSpectra(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("reset-spectra", args, {"--set", "--row"}, exit);
    if (!start) return exit;
    const auto set = setOption(start->args, "--set", -1);
    const auto rowText = start->args.option("--row");
    const auto row = rowText ? parseNumber(*rowText, 65535) : std::nullopt;
    if (!set || *set < 0) return usageError("reset-spectra", "--set takes 0 or 1");
    if (!row || !start->args.words.empty())
        return usageError("reset-spectra",
                          "--row takes 0..4 (one spectrum), 22 or 44 (all of SET0 / SET1)");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    return session.finish(ResetSpectra(session.link(), static_cast<int>(*row), *set) >= 0);
}

}  // namespace kavrel::cli
