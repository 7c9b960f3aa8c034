#pragma once

#include <string>

#include "core/config/parameter_file_report.h"
#include "core/config/parameter_set.h"
#include "core/ini/ini_document.h"
#include "core/ini/ini_file.h"

namespace kavrel::cli {

// A FILE argument of "-" stands for standard output, or standard input where a verb reads.
inline bool isStandardStream(const std::string& path) {
    return path == "-";
}

// Writes the INI text to `path`, or to standard output for "-" (checked when the verb ends).
FileOutcome writeIniOutput(const std::string& path, const IniDocument& ini);

// Reads an INI file, or standard input for "-" (at most as much as an INI file may hold).
FileOutcome readIniInput(const std::string& path, IniDocument& ini);

// Reads a parameter file (or standard input) onto `config` as the program's Get from a file does;
// what it held that could not be taken as it stood goes into `report`.
FileOutcome loadParameterInput(const std::string& path, SensorConfiguration& config,
                               ParameterFileReport& report);

}  // namespace kavrel::cli
