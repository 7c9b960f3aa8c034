#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrel::cli {

// Exit codes shared by every verb. 0, 1 and 2 keep the meaning they always had; the others tell
// a script why a verb failed.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // any other failure: invalid frame, file not read/written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnreachable = 3;   // no TCP connection, serial device not opened
inline constexpr int kExitBusy = 4;          // the sensor closed the connection at once
inline constexpr int kExitSensorFailed = 5;  // an exchange timed out or got an error reply
inline constexpr int kExitVerifyFailed = 6;  // a written set read back differently
inline constexpr int kExitFilesDiffer = 7;   // params diff found differences
inline constexpr int kExitWrongSensor = 8;   // another serial number than --expect-serial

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
