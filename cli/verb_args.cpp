#include "verb_args.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>

namespace kavrel::cli {

namespace {

// "--row" and "-o" as the parser knows them: without their dashes.
QString bareName(std::string_view name) {
    const auto start = name.find_first_not_of('-');
    return QString::fromUtf8(name.substr(start == std::string_view::npos ? name.size() : start));
}

// The option as the user typed it, for a message: "--tcp", "-o", or "-row" for a word with one
// dash that the parser took as a long option.
std::string typedName(const QString& bare, const QStringList& words) {
    for (const QString& word : words) {
        const QString name = word.section(QLatin1Char('='), 0, 0);
        if (name == QStringLiteral("--")) break;
        if (name.startsWith(QLatin1Char('-')) &&
            name.mid(name.startsWith(QStringLiteral("--")) ? 2 : 1) == bare)
            return name.toStdString();
    }
    return "--" + bare.toStdString();
}

// QCommandLineParser's own texts name the option in quotes ("Missing value after '--row'.");
// the usage error keeps our one-line form.
std::string parserError(const QCommandLineParser& parser, const QStringList& words) {
    if (!parser.unknownOptionNames().isEmpty())
        return "unknown option " + typedName(parser.unknownOptionNames().front(), words);
    const QString text = parser.errorText();
    const auto quoted = QRegularExpression(QStringLiteral("'([^']*)'")).match(text);
    const std::string name = quoted.hasMatch() ? quoted.captured(1).toStdString() : std::string();
    if (text.startsWith(QStringLiteral("Missing value"))) return name + " needs a value";
    if (text.startsWith(QStringLiteral("Unexpected value"))) return name + " takes no value";
    return text.toStdString();
}

}  // namespace

std::optional<std::string> VerbArgs::option(std::string_view name) const {
    if (const auto it = options.find(name); it != options.end()) return it->second;
    return std::nullopt;
}

std::optional<VerbArgs> parseVerbArgs(const std::vector<std::string>& args,
                                      const std::vector<std::string_view>& valued,
                                      std::string& error,
                                      const std::vector<std::string_view>& switches) {
    QCommandLineParser parser;
    // "-o FILE" and "--row 3" alike: one dash or two name the same long option, and no word is
    // split into single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const std::string_view name : valued)
        parser.addOption(QCommandLineOption(bareName(name), QString(), QStringLiteral("value")));
    for (const std::string_view name : switches)
        parser.addOption(QCommandLineOption(bareName(name)));

    QStringList words{QStringLiteral("kavrelctl")};
    for (const std::string& word : args) words << QString::fromStdString(word);
    if (!parser.parse(words)) {
        error = parserError(parser, words);
        return std::nullopt;
    }
    VerbArgs parsed;
    for (const std::string_view name : valued) {
        const QString bare = bareName(name);
        // A repeated option counts with its last value.
        if (parser.isSet(bare))
            parsed.options[std::string(name)] = parser.value(bare).toStdString();
    }
    for (const std::string_view name : switches)
        if (parser.isSet(bareName(name))) parsed.switches.insert(std::string(name));
    for (const QString& word : parser.positionalArguments())
        parsed.words.push_back(word.toStdString());
    return parsed;
}

}  // namespace kavrel::cli
