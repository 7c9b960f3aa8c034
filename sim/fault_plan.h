#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::sim {

enum class FaultKind {
    NoReply,
    LateReply,
    BadHeaderCrc,
    BadDataCrc,
    ErrorReply1,
    ErrorReply2,
    ErrorReplyOther,
    ShortData,
    OversizedLength,
    DisconnectMidReply,
    SplitReply,
    GarbageBefore,
    StoreDifferent,
};

// One switched-on fault: it strikes on every `everyN`-th request it can apply to.
struct FaultRule {
    FaultKind kind = FaultKind::NoReply;
    unsigned value = 0;  // milliseconds, bytes or error code, by kind
    unsigned everyN = 1;
    unsigned seen = 0;  // requests counted since the rule was set
};

// Parses "KIND[=VALUE][:EVERY_N]" (the command-line form); an error text on failure.
struct FaultParse {
    std::optional<FaultRule> rule;
    std::string error;
};
FaultParse parseFault(std::string_view text);

std::string_view faultName(FaultKind kind);
// One line per fault kind for --help.
std::string faultHelpText();

using Clock = std::chrono::steady_clock;

// A piece of the reply, sent after a pause.
struct Segment {
    std::vector<std::uint8_t> bytes;
    std::chrono::milliseconds pauseBefore{0};
};

// How a reply goes onto the line once the faults have had their way with it.
struct Delivery {
    std::vector<Segment> segments;  // nothing at all: the sensor stays silent
    bool disconnectAfter = false;   // close the connection after the last segment
};

// The faults in force; the event loop asks it once per complete request.
class FaultPlan {
  public:
    void set(FaultRule rule);  // replaces a rule of the same kind
    void clear() { rules_.clear(); }
    const std::vector<FaultRule>& rules() const { return rules_; }

    // Counts the request and reports whether a store-different fault strikes it.
    bool storeDifferentNow(std::uint8_t order);
    // Counts the request and turns the sensor's reply into what leaves the line.
    Delivery shape(std::vector<std::uint8_t> replyFrame);

  private:
    std::vector<FaultRule*> strike(bool storeOrder);

    std::vector<FaultRule> rules_;
};

}  // namespace kavrel::sim
