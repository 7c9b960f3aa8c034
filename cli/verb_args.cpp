#include "verb_args.h"

#include <QCommandLineParser>
#include <algorithm>

#include "core/options/command_line_error.h"

namespace kavrel::cli {

namespace {

// "--row" and "-o" as the parser knows them: without their dashes.
QString bareName(std::string_view name) {
    const auto start = name.find_first_not_of('-');
    return QString::fromUtf8(name.substr(start == std::string_view::npos ? name.size() : start));
}

// The parser's refusal in the tool's one-line form: "--row needs a value".
std::string parserError(const QCommandLineParser& parser, const std::vector<std::string>& args) {
    std::vector<std::string> unknown;
    for (const QString& name : parser.unknownOptionNames()) unknown.push_back(name.toStdString());
    return commandLineError(parser.errorText().toStdString(), unknown, args, "");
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
        error = parserError(parser, args);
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
