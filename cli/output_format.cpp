/*
 * Reads the --format option and writes the JSON and CSV pieces that follow from it. An unknown
 * format word gives nothing, which the verbs report with kFormatError.
 */
#include "output_format.h"

#include <QJsonDocument>
#include <iostream>

namespace kavrel::cli {

std::optional<OutputFormat> formatOption(const VerbArgs& args) {
    const auto text = args.option("--format");
    if (!text || *text == "text") return OutputFormat::Text;
    if (*text == "csv") return OutputFormat::Csv;
    if (*text == "json") return OutputFormat::Json;
    return std::nullopt;
}

void printJsonLine(const QJsonObject& object) {
    std::cout << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << '\n';
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled: `a"b` becomes `"a""b"`.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace kavrel::cli
