#pragma once

#include <QJsonObject>
#include <optional>
#include <string>

#include "verb_args.h"

namespace kavrel::cli {

// --format text|csv|json of the verbs that print results: text for people, CSV with a header
// line, or JSON (one object; the polling verbs one object per cycle, JSON Lines).
enum class OutputFormat { Text, Csv, Json };

// The format --format names, text when absent; nothing for a word that names none.
std::optional<OutputFormat> formatOption(const VerbArgs& args);
inline constexpr const char* kFormatError = "--format takes text, csv or json";

// One JSON object on one line of standard output.
void printJsonLine(const QJsonObject& object);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace kavrel::cli
