#pragma once

#include <optional>
#include <string>

namespace kavrel {

inline constexpr const char* kConfigFileName = "KAVREL-Zezir.ini";
// The folder of the program's own under the user's configuration and state folders.
inline constexpr const char* kProgramFolderName = "KAVREL-Zezir";

struct ProgramPaths {
    std::string projectDir;  // the program's directory
    std::string configPath;  // the configuration file
    // $XDG_STATE_HOME/KAVREL-Zezir: files the user did not ask for by name (the wire trace), and
    // the working directory a start from the desktop menu gets.
    std::string stateDir;
};

// What the places are worked out from.
struct PathSources {
    std::string programDir;
    std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
    std::string stateHome;   // $XDG_STATE_HOME, else ~/.local/state
};

// The configuration file: `option` (--config FILE) when given; else KAVREL-Zezir.ini beside the
// program when one is already there and may be read and written (a portable copy kept in a folder
// of the user's own); else configHome/KAVREL-Zezir/KAVREL-Zezir.ini. A program installed in a bin
// folder thus never gets a file created beside it, not even when root runs it.
std::string configFilePath(const PathSources& sources, const std::optional<std::string>& option);

// The running program's folder and the user's XDG base folders; a relative or empty XDG variable
// counts as unset, as the XDG base directory rules say.
PathSources userPathSources();

// The places for this run. Makes the configuration file's folder when it is the user's own, and
// the state folder.
ProgramPaths programPaths(const std::optional<std::string>& configOption);

}  // namespace kavrel
