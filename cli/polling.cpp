#include "polling.h"

#include <iostream>

#include "hex_text.h"

namespace kavrel::cli {

std::optional<PollOptions> pollOptions(const VerbArgs& args, std::string& error) {
    PollOptions options;
    if (const auto cycles = args.option("--cycles")) {
        const auto n = parseNumber(*cycles, 1'000'000'000);
        if (!n || *n == 0) {
            error = "--cycles takes a number from 1 on";
            return std::nullopt;
        }
        options.cycles = static_cast<long>(*n);
    }
    options.csvPath = args.option("--csv");
    if (!args.words.empty()) {
        error = "takes no words besides its options";
        return std::nullopt;
    }
    return options;
}

ResultSink::ResultSink(const std::optional<std::string>& csvPath) : csv_(csvPath.has_value()) {
    if (csv_) file_.open(*csvPath, std::ios::out | std::ios::trunc);
}

std::ostream& ResultSink::out() {
    if (csv_) return file_;
    return std::cout;
}

}  // namespace kavrel::cli
