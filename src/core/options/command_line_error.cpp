/*
 * Turns a command-line parser's refusal into one line for the user. Unknown options take
 * precedence over the parser's own text, and just the first is reported, in the spelling found
 * among the arguments. Otherwise the name between the first two quotes is used.
 */
#include "core/options/command_line_error.h"

namespace kavrel {

std::string typedOptionName(std::string_view bare, const std::vector<std::string>& args) {
    for (const std::string& word : args) {
        const std::string_view name = std::string_view(word).substr(0, word.find('='));
        if (name == "--") break;
        // With the value already cut off at '=', "--tcp=1" compares as "tcp" and "-row" as "row".
        if (name.starts_with('-') && name.substr(name.starts_with("--") ? 2 : 1) == bare)
            return std::string(name);
    }
    return "--" + std::string(bare);
}

std::string commandLineError(std::string_view parserText,
                             const std::vector<std::string>& unknownOptions,
                             const std::vector<std::string>& args, std::string_view prefix) {
    if (!unknownOptions.empty())
        return "unknown option " + typedOptionName(unknownOptions.front(), args);
    std::string_view name;
    if (const auto open = parserText.find('\''); open != std::string_view::npos) {
        if (const auto close = parserText.find('\'', open + 1); close != std::string_view::npos)
            name = parserText.substr(open + 1, close - open - 1);
    }
    if (parserText.starts_with("Missing value"))
        return std::string(prefix) + std::string(name) + " needs a value";
    if (parserText.starts_with("Unexpected value"))
        return std::string(prefix) + std::string(name) + " takes no value";
    // Any other parser text goes out unchanged and without the prefix.
    return std::string(parserText);
}

}  // namespace kavrel
