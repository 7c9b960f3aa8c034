// decode --trace FILE: reads a wire trace back (kavrelctl --trace, or the window's trace) and
// explains every frame in it, with the time-outs, line errors and losses between them.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/protocol/trace_line.h"
#include "frame_explanation.h"
#include "verb.h"

namespace kavrel::cli {

int runDecodeTrace(const std::vector<std::string>& args) {
    if (args.size() != 2) return usageError("decode", "--trace takes one FILE and nothing else");
    std::ifstream in(args[1]);
    if (!in) {
        std::fprintf(stderr, "kavrelctl decode: cannot read %s\n", args[1].c_str());
        return kExitFailed;
    }
    std::size_t sent = 0, received = 0, unsound = 0, events = 0, unreadable = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto parsed = ParseTraceLine(line);
        if (!parsed) {
            if (line.find_first_not_of(' ') != std::string::npos && line.front() != '#') {
                std::printf("line %zu: not a trace line\n", number);
                ++unreadable;
            }
            continue;
        }
        const auto ms = static_cast<unsigned long long>(parsed->ms);
        if (parsed->mark == TraceMark::Event) {
            std::printf("line %zu, %llu ms: %s\n", number, ms, parsed->text.c_str());
            ++events;
            continue;
        }
        const bool isSent = parsed->mark == TraceMark::Sent;
        (isSent ? sent : received) += 1;
        std::printf("line %zu, %llu ms, %s, %zu bytes:\n", number, ms, isSent ? "sent" : "received",
                    parsed->bytes.size());
        if (!explainFrame(parsed->bytes, "    ")) ++unsound;
    }
    std::printf("%zu frames sent, %zu received, %zu of them invalid, %zu events", sent, received,
                unsound, events);
    if (unreadable > 0) std::printf(", %zu lines that are no trace lines", unreadable);
    std::printf("\n");
    return unsound == 0 && unreadable == 0 ? kExitOk : kExitFailed;
}

}  // namespace kavrel::cli
