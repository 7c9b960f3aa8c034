#pragma once

#include <string>

namespace kavrel {

inline constexpr const char* kConfigFileName = "KAVREL-Zezir.ini";

struct ProgramPaths {
    std::string projectDir;  // the program's directory: where the file dialogs start
    std::string configPath;  // the configuration file
};

// The configuration file lives in the program's directory when that is writable (a copy of the
// program kept in the user's own folder), otherwise in the user's configuration directory
// (~/.config/KAVREL-Zezir for a program installed system-wide).
ProgramPaths programPaths();

}  // namespace kavrel
