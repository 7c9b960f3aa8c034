// decode --trace FILE: reads a wire trace back (kavrelctl --trace, or the window's trace) and
// explains every frame in it, with the time-outs, line errors and losses between them.
#include <cstdio>
#include <string>
#include <vector>

#include "core/files/file_access.h"
#include "core/protocol/trace_line.h"
#include "frame_explanation.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

// A trace stops itself at 10 MB; a file far larger is no trace of ours, and a device or a pipe
// given by mistake would never end.
constexpr std::size_t kMaxTraceFileBytes = 64u * 1024u * 1024u;

}  // namespace

int runDecodeTrace(const std::vector<std::string>& args) {
    if (args.size() != 2) return usageError("decode", "--trace takes one FILE and nothing else");
    BoundedFile in;
    if (const FileOutcome opened = in.open(args[1], kMaxTraceFileBytes); !opened.ok()) {
        std::fprintf(stderr, "kavrelctl decode: %s\n", opened.message.c_str());
        return kExitFailed;
    }
    std::size_t sent = 0, received = 0, unsound = 0, events = 0, unreadable = 0, number = 0;
    for (std::string line; in.readLine(line);) {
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
    if (!in.outcome().ok()) {
        std::fprintf(stderr, "kavrelctl decode: %s\n", in.outcome().message.c_str());
        return kExitFailed;
    }
    return unsound == 0 && unreadable == 0 ? kExitOk : kExitFailed;
}

}  // namespace kavrel::cli
