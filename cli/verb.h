#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrel::cli {

// Exit codes shared by every verb.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // invalid frame, link or sensor failure, differing files
inline constexpr int kExitUsage = 2;

struct Verb {
    std::string_view name;
    std::string_view summary;                          // one line for the overview of --help
    std::string_view help;                             // the verb's own --help text
    int (*run)(const std::vector<std::string>& args);  // args after the verb name
};

// Verbs that need no sensor (frames, files, tables) and verbs that talk to one.
const std::vector<Verb>& offlineVerbs();
const std::vector<Verb>& sensorVerbs();

// Prints "kavrelctl VERB: REASON" to stderr and returns kExitUsage.
int usageError(std::string_view verb, std::string_view reason);

}  // namespace kavrel::cli
