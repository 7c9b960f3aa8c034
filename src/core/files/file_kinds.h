#pragma once

#include <array>
#include <string_view>

namespace kavrel {

// The kinds of file the program's file dialogs choose; each kind keeps the folder it was last
// chosen in.
enum class FileKind { ParameterFile, HardwareInfoFile, Recording, GraphPicture };

inline constexpr std::array<FileKind, 4> kFileKinds = {FileKind::ParameterFile,
                                                       FileKind::HardwareInfoFile,
                                                       FileKind::Recording, FileKind::GraphPicture};

// The kind's key in the configuration file's "FILE FOLDERS" section.
constexpr std::string_view fileFolderKey(FileKind kind) {
    switch (kind) {
        case FileKind::ParameterFile:
            return "PARAMETER FILES";
        case FileKind::HardwareInfoFile:
            return "HARDWARE INFO FILES";
        case FileKind::Recording:
            return "RECORDINGS";
        case FileKind::GraphPicture:
            return "GRAPH PICTURES";
    }
    return {};
}

}  // namespace kavrel
