/*
 * Works out the configuration file and the state folder for this run and creates the folders the
 * program owns. userPathSources gathers the surroundings, configFilePath chooses from them without
 * creating anything, and programPaths joins both and creates what is needed.
 */
#include "window/program_paths.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kavrel {

namespace {

namespace fs = std::filesystem;

std::string xdgFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    // An empty value is not absolute either, so this one test sends both it and a relative path to
    // the folder below home.
    if (value != nullptr && fs::path(value).is_absolute()) return value;
    return (fs::path(QDir::homePath().toStdString()) / belowHome).string();
}

bool usableFile(const fs::path& path) {
    // The error code keeps a failed lookup from throwing; the file then counts as not usable.
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), R_OK | W_OK) == 0;
}

}  // namespace

std::string configFilePath(const PathSources& sources, const std::optional<std::string>& option) {
    if (option) return *option;
    const fs::path beside = fs::path(sources.programDir) / kConfigFileName;
    if (usableFile(beside)) return beside.string();
    return (fs::path(sources.configHome) / kProgramFolderName / kConfigFileName).string();
}

PathSources userPathSources() {
    return {QCoreApplication::applicationDirPath().toStdString(),
            xdgFolder("XDG_CONFIG_HOME", ".config"), xdgFolder("XDG_STATE_HOME", ".local/state")};
}

ProgramPaths programPaths(const std::optional<std::string>& configOption) {
    const PathSources sources = userPathSources();
    ProgramPaths paths{sources.programDir, configFilePath(sources, configOption),
                       (fs::path(sources.stateHome) / kProgramFolderName).string()};
    std::error_code ignored;
    const fs::path configDir = fs::path(paths.configPath).parent_path();
    // With --config /tmp/a.ini the parent is /tmp, which does not match, so no folder is made for
    // it.
    if (configDir == fs::path(sources.configHome) / kProgramFolderName)
        fs::create_directories(configDir, ignored);
    fs::create_directories(paths.stateDir, ignored);
    return paths;
}

}  // namespace kavrel
