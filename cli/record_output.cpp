/*
 * Prints records, which are ordered lists of named values, to standard output as text, CSV or
 * JSON. Text and CSV both turn values into strings through plainText(); JSON builds objects from
 * the values themselves, so numbers and booleans keep their type.
 */
#include "record_output.h"

#include <QJsonArray>
#include <QJsonObject>
#include <iostream>

namespace kavrel::cli {

namespace {

std::string plainText(const QJsonValue& value) {
    if (value.isString()) return value.toString().toStdString();
    if (value.isBool()) return value.toBool() ? "true" : "false";
    if (value.isNull() || value.isUndefined()) return "";
    if (value.isDouble()) {
        const double d = value.toDouble();
        // Whole numbers lose the decimal part, so 4.0 prints as 4, while 12.5 fails the comparison
        // and prints with up to 12 significant digits.
        const auto whole = static_cast<long long>(d);
        if (static_cast<double>(whole) == d) return std::to_string(whole);
        return QString::number(d, 'g', 12).toStdString();
    }
    // Arrays and objects have no plain form and come out empty.
    return {};
}

QJsonObject objectOf(const Record& record) {
    // QJsonObject sorts by key, so the record's own order shows only in text and CSV. A repeated
    // key keeps the last value.
    QJsonObject object;
    for (const Field& f : record) object.insert(QString::fromStdString(f.key), f.value);
    return object;
}

// Keys are printed as they are, without csvField(), so they must not need quoting.
void printCsvHeader(const Record& record) {
    for (std::size_t i = 0; i < record.size(); ++i)
        std::cout << (i == 0 ? "" : ",") << record[i].key;
    std::cout << '\n';
}

void printCsvLine(const Record& record) {
    for (std::size_t i = 0; i < record.size(); ++i)
        std::cout << (i == 0 ? "" : ",") << csvField(plainText(record[i].value));
    std::cout << '\n';
}

void printText(const Record& record) {
    for (const Field& f : record) std::cout << f.key << ": " << plainText(f.value) << '\n';
}

}  // namespace

void printRecord(OutputFormat format, const Record& record) {
    switch (format) {
        case OutputFormat::Text:
            printText(record);
            break;
        case OutputFormat::Csv:
            printCsvHeader(record);
            printCsvLine(record);
            break;
        case OutputFormat::Json:
            printJsonLine(objectOf(record));
            break;
    }
}

void printRecords(OutputFormat format, const std::vector<Record>& records, const char* listKey) {
    switch (format) {
        case OutputFormat::Text:
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (i > 0) std::cout << '\n';
                printText(records[i]);
            }
            break;
        case OutputFormat::Csv:
            // The first record names the columns for all rows. Nothing compares the later records
            // with it, so each must hold the same keys in the same order.
            if (!records.empty()) printCsvHeader(records.front());
            for (const Record& r : records) printCsvLine(r);
            break;
        case OutputFormat::Json: {
            QJsonArray list;
            for (const Record& r : records) list.append(objectOf(r));
            // An empty list still gives an object with an empty array.
            printJsonLine(QJsonObject{{QString::fromUtf8(listKey), list}});
            break;
        }
    }
}

}  // namespace kavrel::cli
