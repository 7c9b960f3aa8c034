#include "core/ini/ini_file.h"

namespace kavrel {

FileOutcome readIniFile(const std::string& path, IniDocument& doc) {
    std::string text;
    FileOutcome outcome = readBoundedFile(path, kMaxIniFileSize, text);
    if (!outcome.ok()) return outcome;
    // An INI text never holds a NUL byte; a file that does is some other file, and what the
    // reader would make of it is nothing the user wrote.
    if (text.find('\0') != std::string::npos) {
        const std::string reason = "not a text file (it holds NUL bytes)";
        return {FileOutcome::Failure::Unreadable, "cannot read \"" + path + "\": " + reason,
                reason};
    }
    doc = IniDocument::fromText(text);
    return outcome;
}

FileOutcome writeIniFile(const std::string& path, const IniDocument& doc) {
    return replaceFileText(path, doc.toText());
}

}  // namespace kavrel
