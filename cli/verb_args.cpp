#include "verb_args.h"

#include <algorithm>

namespace kavrel::cli {

std::optional<std::string> VerbArgs::option(std::string_view name) const {
    if (const auto it = options.find(name); it != options.end()) return it->second;
    return std::nullopt;
}

std::optional<VerbArgs> parseVerbArgs(const std::vector<std::string>& args,
                                      const std::vector<std::string_view>& valued,
                                      std::string& error,
                                      const std::vector<std::string_view>& switches) {
    VerbArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.size() < 2 || word[0] != '-') {
            parsed.words.push_back(word);
            continue;
        }
        if (std::find(switches.begin(), switches.end(), word) != switches.end()) {
            parsed.switches.insert(word);
            continue;
        }
        if (std::find(valued.begin(), valued.end(), word) == valued.end()) {
            error = "unknown option " + word;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = word + " needs a value";
            return std::nullopt;
        }
        parsed.options[word] = args[++i];
    }
    return parsed;
}

}  // namespace kavrel::cli
