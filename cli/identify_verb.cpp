// identify: the connection page's identification, with its log on stdout.
#include <iostream>

#include "link/identification.h"
#include "overlap_lines.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runIdentify(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("identify", args, {}, exit);
    if (!start) return exit;
    if (!start->args.words.empty())
        return usageError("identify", "takes no words besides the link");

    SensorSession session(start->link);
    bool accepted = false;
    if (session.open()) accepted = IdentifySensor(session.link()).done();
    std::cout << session.effects().connectionLog();
    if (accepted)
        for (int set = 0; set < kSetCount; ++set)
            printOverlaps(std::cout, session.state().config, set);
    return session.finish(accepted);
}

}  // namespace kavrel::cli
