#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/fault_plan.h"
#include "sim/scene.h"
#include "sim/sensor_identity.h"

namespace kavrel::sim {

inline constexpr int kDefaultTcpPort = 5000;
// A sensor of this kind finishes a measurement about every 10 ms.
inline constexpr int kDefaultCycleMs = 10;

struct SimOptions {
    std::optional<int> tcpPort;  // TCP endpoint; 0 picks a free port
    std::string listenAddress = "127.0.0.1";
    std::string ptyPath;  // link to the pseudo-terminal's slave; empty = none
    SensorIdentity identity;
    SceneSettings scene;
    std::string replayPath;         // a recording served instead of the scene; empty = the scene
    int cycleMs = kDefaultCycleMs;  // measurement period over TCP; 0 = answer at once
    int baudIndex = 4;
    std::string eepromPath;
    std::string logPath;
    std::optional<int> controlPort;
    std::vector<FaultRule> faults;
    bool help = false;
    bool version = false;
};

struct OptionsParse {
    std::optional<SimOptions> options;
    std::string error;
};

// Reads the command line (without the program name). TCP is served on the default port unless
// only a pseudo-terminal was asked for.
OptionsParse parseOptions(const std::vector<std::string>& args);

std::string usageText();

}  // namespace kavrel::sim
