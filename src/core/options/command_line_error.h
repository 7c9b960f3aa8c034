#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrel {

// The option `bare` ("tcp", as a command-line parser names it without dashes) as the user typed
// it among `args`, for a message: "--tcp", "-o", or "-row" for a word with one dash taken as a
// long option; "--tcp" when no word names it. The words after "--" name no option.
std::string typedOptionName(std::string_view bare, const std::vector<std::string>& args);

// A command-line parser's refusal of `args` in the tools' one-line form. `unknownOptions` are the
// bare names the parser did not know, `parserText` its own error text, which names the option in
// quotes ("Missing value after '--row'."); a missing or unexpected value becomes
// "<prefix><name> needs a value" or "<prefix><name> takes no value".
std::string commandLineError(std::string_view parserText,
                             const std::vector<std::string>& unknownOptions,
                             const std::vector<std::string>& args, std::string_view prefix);

}  // namespace kavrel
