// echo: round-trip times of N echo exchanges.
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "hex_text.h"
#include "link/identification.h"
#include "record_output.h"
#include "sensor_session.h"
#include "sensor_verb_runs.h"
#include "verb.h"

namespace kavrel::cli {

int runEcho(const std::vector<std::string>& args) {
    int exit = kExitUsage;
    const auto start = startVerb("echo", args, {"--count", kFormatOption}, exit);
    if (!start) return exit;
    const auto countText = start->args.option("--count");
    // Without --count a single exchange is made. The count is checked before the session opens, so
    // a bad one never reaches the sensor.
    const auto count = countText ? parseNumber(*countText, 10'000'000) : 1UL;
    if (!count || *count == 0 || !start->args.words.empty())
        return usageError("echo", "--count takes a number from 1 on");

    SensorSession session(start->link);
    if (!session.open()) return session.finish(false);
    // Room grows with the exchanges made, not with the number asked for: a large --count that
    // Ctrl-C cuts short must not claim its memory up front.
    constexpr unsigned long kReservedSamples = 4096;
    std::vector<double> millis;
    millis.reserve(std::min(*count, kReservedSamples));
    bool ok = true;
    QElapsedTimer clock;
    // The first failed exchange or an interruption ends the loop, and the samples gathered until
    // then are still reported.
    for (unsigned long i = 0; i < *count && ok && !session.interrupted(); ++i) {
        // Restarting the clock each time keeps a sample to one exchange; nanoseconds divided by
        // 1e6 give milliseconds.
        clock.start();
        ok = EchoCheck(session.link()).done();
        if (ok) millis.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    // With no samples, front(), back() and the clamp in at() would have no valid element to work
    // on.
    if (!millis.empty()) {
        std::sort(millis.begin(), millis.end());
        // Nearest-rank quantile, which relies on the sort above. Ten samples give rank 5 for the
        // median, the fifth smallest, and ceil(9.9) = 10 for p99, the largest. Nothing is
        // interpolated, and the clamp keeps the rank between 1 and the sample count.
        const auto at = [&](double q) {
            const auto rank =
                static_cast<std::size_t>(std::ceil(q * static_cast<double>(millis.size())));
            return millis[std::clamp<std::size_t>(rank, 1, millis.size()) - 1];
        };
        if (start->link.format == OutputFormat::Text)
            std::cout << "echo round trip over " << millis.size() << " exchanges: min "
                      << millis.front() << " ms, median " << at(0.5) << " ms, p99 " << at(0.99)
                      << " ms, max " << millis.back() << " ms\n";
        else
            printRecord(start->link.format, {{"exchanges", static_cast<qint64>(millis.size())},
                                             {"min_ms", millis.front()},
                                             {"median_ms", at(0.5)},
                                             {"p99_ms", at(0.99)},
                                             {"max_ms", millis.back()}});
    }
    // An interrupted run counts as a success even if the exchange under way failed.
    return session.finish(ok || session.interrupted());
}

}  // namespace kavrel::cli
