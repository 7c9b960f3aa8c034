#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini/ini_document.h"

namespace kavrel {

// A value a parameter file gives outside 0..65535: the field takes its low 16 bits.
struct OutOfRangeValue {
    std::string section;
    std::string key;
    long long read = 0;
    std::uint16_t taken = 0;
    int line = 0;
};

// What reading a parameter file's text could not take as it stands, by line (counted from 1):
// values cut to 16 bits, and lines that set no field (text that is no item, a key the section
// does not have, a value that is not a whole number, a section the file format does not have).
struct ParameterFileReport {
    std::vector<OutOfRangeValue> outOfRange;
    std::vector<int> unreadLines;  // ascending

    bool empty() const { return outOfRange.empty() && unreadLines.empty(); }
};

// The report on a text already read into `ini`.
ParameterFileReport reportParameterText(const IniDocument& ini);

// One line for the last-command line: "[PSET0] Power = 99999 taken as 34463; lines 14, 20-22 not
// read". Long lists end in "and 3 more". Empty for an empty report.
std::string parameterFileReportText(const ParameterFileReport& report);

// One remark per line for a terminal: "line 12: [TEACH-VECTOR-SET0 3] Tolerance = 70000 is
// outside 0..65535, taken as 4464", "line 14 could not be read".
std::vector<std::string> parameterFileReportLines(const ParameterFileReport& report);

}  // namespace kavrel
