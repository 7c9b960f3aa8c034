#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini/ini_document.h"

namespace kavrel {

// What became of reading or writing a file; `message` names the path and the reason.
struct FileOutcome {
    enum class Failure { None, Missing, Unreadable, TooLarge, WriteFailed };
    Failure failure = Failure::None;
    std::string message;

    bool ok() const { return failure == Failure::None; }
};

// Our files are a few kilobytes; anything beyond this is not one of them and is not read.
inline constexpr std::size_t kMaxIniFileSize = 16u * 1024u * 1024u;

// Reads and parses a regular file of at most kMaxIniFileSize bytes. On failure `doc` is untouched.
FileOutcome readIniFile(const std::string& path, IniDocument& doc);

// Writes the text to a new file beside the target and then renames it over the target, so the
// old file stays whole when anything fails. An existing target keeps its permission bits.
FileOutcome writeIniFile(const std::string& path, const IniDocument& doc);
FileOutcome replaceFileText(const std::string& path, std::string_view text);

// For tests only: every later write fails once this many bytes have gone out, as a full disk
// would make it; nothing (the default) writes normally.
void setIniWriteFailureAfterBytes(std::optional<std::size_t> bytes);

}  // namespace kavrel
