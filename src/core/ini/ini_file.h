#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_access.h"
#include "core/ini/ini_document.h"

namespace kavrel {

// Our files are a few kilobytes; anything beyond this is not one of them and is not read.
inline constexpr std::size_t kMaxIniFileSize = 16u * 1024u * 1024u;

// Reads and parses a regular text file of at most kMaxIniFileSize bytes (one holding a NUL byte
// is no INI text and is refused). On failure `doc` is untouched.
FileOutcome readIniFile(const std::string& path, IniDocument& doc);

// Writes the file as replaceFileText does: atomically, through a symbolic link to its target.
FileOutcome writeIniFile(const std::string& path, const IniDocument& doc);

// For tests only: every later write fails once this many bytes have gone out, as a full disk
// would make it; nothing (the default) writes normally.
inline void setIniWriteFailureAfterBytes(std::optional<std::size_t> bytes) {
    setWriteFailureAfterBytes(bytes);
}

}  // namespace kavrel
