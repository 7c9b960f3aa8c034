/*
 * Collects characters across calls, so a line may arrive in pieces and comes out only with its
 * newline.
 */
#include "sim/line_splitter.h"

namespace kavrel::sim {

std::vector<std::string> LineSplitter::feed(std::span<const char> bytes) {
    std::vector<std::string> lines;
    for (char c : bytes) {
        if (c == '\n') {
            if (overflowed_)
                lines.emplace_back(kOverflow);
            else
                lines.push_back(pending_);
            pending_.clear();
            overflowed_ = false;
        } else if (c == '\r' || overflowed_) {
            continue;
        } else if (pending_.size() >= kMaxLine) {
            // Character 1025 discards the line; the flag then skips the rest until the newline
            // reports the overflow.
            overflowed_ = true;
            pending_.clear();
        } else {
            pending_ += c;
        }
    }
    return lines;
}

}  // namespace kavrel::sim
