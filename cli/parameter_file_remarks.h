#pragma once

#include <iostream>
#include <string>
#include <string_view>

#include "core/config/parameter_file_report.h"

namespace kavrel::cli {

// What a parameter file held that could not be taken as it stood, one remark per line on
// standard error: "kavrelctl push: para.ini line 12: [PSET0] Power = 99999 is outside 0..65535,
// taken as 34463". The values are taken all the same, as the file format says.
inline void printParameterFileRemarks(std::string_view verb, const std::string& path,
                                      const ParameterFileReport& report) {
    for (const std::string& remark : parameterFileReportLines(report))
        std::cerr << "kavrelctl " << verb << ": " << path << ' ' << remark << '\n';
}

}  // namespace kavrel::cli
