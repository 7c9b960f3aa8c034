/*
 * Reads the command line, picks a verb and turns its result into the exit status. main handles
 * --quiet, --help and --version itself, looks the verb up in the offline and sensor tables, and
 * hands the remaining words to its run function. A verb's result passes through
 * finishStandardOutput, which closes standard output, so nothing may be written there afterwards.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "messages.h"
#include "program_version.h"
#include "verb.h"

namespace kavrel::cli {

// Returns the exit code so that a verb can write `return usageError(...)`. It writes to std::cerr
// directly, so --quiet does not silence it.
int usageError(std::string_view verb, std::string_view reason) {
    std::cerr << "kavrelctl " << verb << ": " << reason << '\n';
    return kExitUsage;
}

namespace {

void printOverview() {
    // The usual shape of a usage text, which help2man turns into the man page's synopsis.
    std::cout << "Usage: kavrelctl VERB [ARGS...]\n"
                 "  or:  kavrelctl VERB --help\n"
                 "  or:  kavrelctl --help | --version\n"
                 "Work with a KAVREL-Series line sensor and its files from scripts.\n\n"
                 "Verbs without a sensor:\n";
    // The summary is printed with an explicit length, so it need not end in a null character.
    for (const Verb& v : offlineVerbs())
        std::printf("  %-14s %.*s\n", std::string(v.name).c_str(), int(v.summary.size()),
                    v.summary.data());
    // The heading is left out as well when the program has no sensor verbs.
    if (!sensorVerbs().empty()) {
        std::cout
            << "\nVerbs that talk to a sensor (--tcp HOST[:PORT] or --serial DEVICE [--baud "
               "RATE];\n"
               "each also takes --timeout MS, --connect-timeout MS, --stats and --trace FILE):\n";
        for (const Verb& v : sensorVerbs())
            std::printf("  %-14s %.*s\n", std::string(v.name).c_str(), int(v.summary.size()),
                        v.summary.data());
    }
    std::cout
        << "\nTeach-table rows are numbered 1..21 in every verb, as the teach table shows them;\n"
           "FREQ is given in spectrum lines with one decimal.\n";
    std::cout
        << "\nEvery verb takes --quiet (standard error only for errors); results go to standard\n"
           "output, status texts and messages to standard error. A FILE of - is standard\n"
           "output (or input where a verb reads it); -- ends the options.\n"
           "\nExit status: 0 success, 1 failure (invalid frame, file not read or written),\n"
           "2 usage error, 3 sensor not reachable, 4 sensor busy (held by another program),\n"
           "5 sensor error reply or time-out, 6 verification failed, 7 files differ,\n"
           "8 wrong sensor (--expect-serial).\n";
}

const Verb* findVerb(std::string_view name) {
    // Offline verbs are searched first, so one of them would win over a sensor verb of the same
    // name. The result points into the table itself, which must outlive the call.
    for (const auto* list : {&offlineVerbs(), &sensorVerbs()})
        for (const Verb& v : *list)
            if (v.name == name) return &v;
    return nullptr;
}

}  // namespace
}  // namespace kavrel::cli

int main(int argc, char** argv) {
    using namespace kavrel::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    // --quiet may come before the verb as well as after it.
    while (!args.empty() && args.front() == "--quiet") {
        setQuiet(true);
        args.erase(args.begin());
    }
    // A missing verb shows the same overview as --help but counts as a usage error, also after a
    // lone --quiet.
    if (args.empty()) {
        printOverview();
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview();
        return finishStandardOutput(kExitOk);
    }
    if (args[0] == "--version") {
        std::cout << "kavrelctl " << kavrel::kProgramVersion << '\n';
        return finishStandardOutput(kExitOk);
    }
    const Verb* verb = findVerb(args[0]);
    if (verb == nullptr) return usageError(args[0], "unknown verb (see kavrelctl --help)");
    std::vector<std::string> rest;
    bool optionsEnded = false;
    for (auto word = args.begin() + 1; word != args.end(); ++word) {
        // Help wins over running the verb wherever it stands before `--`: `crc 55 --help` prints
        // the help text and computes nothing.
        if (!optionsEnded && (*word == "--help" || *word == "-h")) {
            std::cout << verb->help;
            return finishStandardOutput(kExitOk);
        }
        if (!optionsEnded && *word == "--quiet") {
            setQuiet(true);
            continue;
        }
        // The `--` itself is passed on, so the verb can also see where its options end. From here
        // on even --quiet and --help are ordinary words.
        optionsEnded = optionsEnded || *word == "--";
        rest.push_back(*word);
    }
    // The verb's code is kept unless writing its output failed; then success becomes kExitFailed,
    // while an error code stays as it is.
    return finishStandardOutput(verb->run(rest));
}
