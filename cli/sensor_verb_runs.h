#pragma once

#include <string>
#include <vector>

namespace kavrel::cli {

// The verbs that talk to a sensor; each takes the words after its name and returns the exit code.
int runIdentify(const std::vector<std::string>& args);
int runPull(const std::vector<std::string>& args);
int runPush(const std::vector<std::string>& args);
int runTeach(const std::vector<std::string>& args);
int runResetSpectra(const std::vector<std::string>& args);
int runSetBaud(const std::vector<std::string>& args);
int runHwInfo(const std::vector<std::string>& args);
int runRun(const std::vector<std::string>& args);
int runVideo(const std::vector<std::string>& args);
int runEcho(const std::vector<std::string>& args);

}  // namespace kavrel::cli
