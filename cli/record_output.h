#pragma once

#include <QJsonValue>
#include <string>
#include <vector>

#include "output_format.h"

namespace kavrel::cli {

// One named value of a result; the key names its unit where it has one (`expt_ms`).
struct Field {
    std::string key;
    QJsonValue value;
};
using Record = std::vector<Field>;

// One result in the chosen format: text "key: value" lines, CSV a header line and one line, JSON
// one object on one line.
void printRecord(OutputFormat format, const Record& record);

// Several results of the same keys: text one block each (a blank line between), CSV one header
// and a line each, JSON one object holding them as an array under `listKey`.
void printRecords(OutputFormat format, const std::vector<Record>& records, const char* listKey);

}  // namespace kavrel::cli
