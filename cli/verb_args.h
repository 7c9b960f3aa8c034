#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::cli {

// A verb's words split into options with a value ("--row 3"), switches ("--stats") and plain
// words.
struct VerbArgs {
    std::map<std::string, std::string, std::less<>> options;
    std::set<std::string, std::less<>> switches;
    std::vector<std::string> words;

    std::optional<std::string> option(std::string_view name) const;
    bool given(std::string_view switchName) const { return switches.contains(switchName); }
};

// Every name in `valued` takes a value ("--row 3" or "--row=3"), every name in `switches` stands
// alone; any other word starting with "-" is unknown, except "-" itself (standard input or
// output), and every word after "--" is a plain word. On an unknown option or a missing value,
// `error` says which and nothing is returned.
std::optional<VerbArgs> parseVerbArgs(const std::vector<std::string>& args,
                                      const std::vector<std::string_view>& valued,
                                      std::string& error,
                                      const std::vector<std::string_view>& switches = {});

}  // namespace kavrel::cli
