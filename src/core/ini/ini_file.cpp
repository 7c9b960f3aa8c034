#include "core/ini/ini_file.h"

namespace kavrel {

FileOutcome readIniFile(const std::string& path, IniDocument& doc) {
    std::string text;
    FileOutcome outcome = readBoundedFile(path, kMaxIniFileSize, text);
    if (outcome.ok()) doc = IniDocument::fromText(text);
    return outcome;
}

FileOutcome writeIniFile(const std::string& path, const IniDocument& doc) {
    return replaceFileText(path, doc.toText());
}

}  // namespace kavrel
