/*
 * Lets INI and parameter files be exchanged through the standard streams as well as by path. Each
 * function hands a real path to the matching file routine and deals only with the stream itself.
 * loadParameterInput builds on readIniInput, and failures on both routes come back as a
 * FileOutcome.
 */
#include "file_streams.h"

#include <iostream>

#include "core/config/parameter_file.h"
#include "messages.h"

namespace kavrel::cli {

FileOutcome writeIniOutput(const std::string& path, const IniDocument& ini) {
    if (!isStandardStream(path)) return writeIniFile(path, ini);
    std::string error;
    if (writeStandardOutput(ini.toText(), error)) return {};
    return {FileOutcome::Failure::WriteFailed, error, error.substr(error.find(": ") + 2)};
}

FileOutcome readIniInput(const std::string& path, IniDocument& ini) {
    if (!isStandardStream(path)) return readIniFile(path, ini);
    std::string text;
    char block[4096];
    // A short last block fails read() yet leaves its bytes counted in gcount(): 5000 bytes arrive
    // as 4096 and then 904. Checking the size per block stops endless input early.
    while (std::cin.read(block, sizeof block) || std::cin.gcount() > 0) {
        text.append(block, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > kMaxIniFileSize)
            return {FileOutcome::Failure::TooLarge,
                    "standard input holds more than a parameter file may (" +
                        std::to_string(kMaxIniFileSize) + " bytes)",
                    "larger than " + std::to_string(kMaxIniFileSize) + " bytes"};
    }
    // Plain end of input sets only eof and fail, so bad() singles out a real read error.
    if (std::cin.bad())
        return {FileOutcome::Failure::Unreadable, "standard input could not be read", "read error"};
    ini = IniDocument::fromText(text);
    return {};
}

FileOutcome loadParameterInput(const std::string& path, SensorConfiguration& config,
                               ParameterFileReport& report) {
    if (!isStandardStream(path)) return loadParameterFile(path, config, report);
    IniDocument ini;
    const FileOutcome outcome = readIniInput(path, ini);
    if (outcome.ok()) report = readParameterSections(ini, config);
    return outcome;
}

}  // namespace kavrel::cli
