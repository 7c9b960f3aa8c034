/*
 * Turns fault switches into rules and applies the rules in force to replies. parseFault takes
 * name, default and range from one table, and set stores the rule with its count at zero. For each
 * request, strike advances counters and returns the rules whose turn has come; storeDifferentNow
 * asks it for the store rules and shape for the others, so neither touches the other's counts.
 * shape first edits the frame, then cuts it into timed segments, and the order of its steps
 * decides how faults that strike together combine.
 */
#include "sim/fault_plan.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/protocol/crc8.h"
#include "core/protocol/frame.h"
#include "core/protocol/orders.h"

namespace kavrel::sim {
namespace {

struct FaultInfo {
    FaultKind kind;
    std::string_view name;
    bool takesValue;
    unsigned defaultValue;
    unsigned minValue;
    unsigned maxValue;
    std::string_view help;
};

// Each FaultKind needs a row here, because infoOf dereferences its search result without a check.
constexpr std::array<FaultInfo, 13> kFaults = {{
    {FaultKind::NoReply, "no-reply", false, 0, 0, 0, "swallow the request, answer nothing"},
    {FaultKind::LateReply, "late-reply", true, 2500, 0, 600000, "answer after VALUE ms (2500)"},
    {FaultKind::BadHeaderCrc, "bad-header-crc", false, 0, 0, 0, "reply header with a wrong CRC"},
    {FaultKind::BadDataCrc, "bad-data-crc", false, 0, 0, 0,
     "reply data CRC wrong, header CRC right"},
    {FaultKind::ErrorReply1, "error-1", false, 1, 1, 1, "error reply with code 1 instead"},
    {FaultKind::ErrorReply2, "error-2", false, 2, 2, 2, "error reply with code 2 instead"},
    {FaultKind::ErrorReplyOther, "error-other", true, 7, 0, 65535,
     "error reply with code VALUE (7) instead"},
    {FaultKind::ShortData, "short-data", true, 1, 1, 2040,
     "VALUE data bytes (1) fewer, in a valid frame"},
    {FaultKind::OversizedLength, "oversized-length", true, 2041, 2041, 65535,
     "header announces VALUE data bytes (2041)"},
    {FaultKind::DisconnectMidReply, "disconnect-mid-reply", false, 0, 0, 0,
     "stop halfway through the reply; TCP closes"},
    {FaultKind::SplitReply, "split-reply", true, 1, 1, 2048,
     "reply in pieces of VALUE bytes (1), 2 ms apart"},
    {FaultKind::GarbageBefore, "garbage-before", true, 5, 1, 256,
     "VALUE garbage bytes (5) before the frame"},
    {FaultKind::StoreDifferent, "store-different", false, 0, 0, 0,
     "store a received set/table with its first byte inverted"},
}};

constexpr std::chrono::milliseconds kSplitPause{2};

const FaultInfo& infoOf(FaultKind kind) {
    return *std::find_if(kFaults.begin(), kFaults.end(),
                         [&](const FaultInfo& i) { return i.kind == kind; });
}

// The whole text must be digits: "12x", "-1" and a number too large for unsigned all give nullopt.
std::optional<unsigned> parseUnsigned(std::string_view text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Recomputes byte 7 after a change to the bytes before it, so that only the intended fault shows.
// The frame needs at least 8 bytes.
void resealHeader(std::vector<std::uint8_t>& frame) {
    frame[7] = Crc8(frame.data(), 0, 7);
}

}  // namespace

std::string_view faultName(FaultKind kind) {
    return infoOf(kind).name;
}

std::string faultHelpText() {
    std::string text;
    for (const auto& f : kFaults) {
        std::string name(f.name);
        if (f.takesValue) name += "[=VALUE]";
        name.resize(std::max<std::size_t>(name.size() + 2, 28), ' ');
        text += "  " + name + std::string(f.help) + "\n";
    }
    return text;
}

// Cuts at the colon first, then at the equals sign: "late-reply=500:3" gives every "3", value
// "500" and name "late-reply". An empty value or count is treated as absent, so the table's
// default and an everyN of 1 stay.
FaultParse parseFault(std::string_view text) {
    std::string_view every;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        every = text.substr(colon + 1);
        text = text.substr(0, colon);
    }
    std::string_view value;
    if (const auto eq = text.find('='); eq != std::string_view::npos) {
        value = text.substr(eq + 1);
        text = text.substr(0, eq);
    }
    const auto info = std::find_if(kFaults.begin(), kFaults.end(),
                                   [&](const FaultInfo& i) { return i.name == text; });
    if (info == kFaults.end()) return {std::nullopt, "unknown fault '" + std::string(text) + "'"};

    FaultRule rule;
    rule.kind = info->kind;
    rule.value = info->defaultValue;
    if (!value.empty()) {
        const auto v = parseUnsigned(value);
        if (!info->takesValue)
            return {std::nullopt, "fault " + std::string(text) + " takes no value"};
        if (!v || *v < info->minValue || *v > info->maxValue)
            return {std::nullopt, "value of fault " + std::string(text) + " must lie in " +
                                      std::to_string(info->minValue) + ".." +
                                      std::to_string(info->maxValue)};
        rule.value = *v;
    }
    if (!every.empty()) {
        const auto n = parseUnsigned(every);
        // Zero must be refused because strike takes a remainder by everyN.
        if (!n || *n == 0) return {std::nullopt, "EVERY_N must be a number of 1 or more"};
        rule.everyN = *n;
    }
    return {rule, {}};
}

// Keeps at most one rule per kind. Counting restarts, so a rule with everyN 3 first strikes on the
// third request after this call.
void FaultPlan::set(FaultRule rule) {
    rule.seen = 0;
    const auto same = std::find_if(rules_.begin(), rules_.end(),
                                   [&](const FaultRule& r) { return r.kind == rule.kind; });
    if (same != rules_.end())
        *same = rule;
    else
        rules_.push_back(rule);
}

// The pointers lead into rules_, so they hold only until the next set or clear.
std::vector<FaultRule*> FaultPlan::strike(bool storeOrder) {
    std::vector<FaultRule*> struck;
    for (auto& r : rules_) {
        if ((r.kind == FaultKind::StoreDifferent) != storeOrder) continue;
        if (++r.seen % r.everyN == 0) struck.push_back(&r);
    }
    return struck;
}

// Other orders return before strike, so everyN counts store requests alone.
bool FaultPlan::storeDifferentNow(std::uint8_t order) {
    if (order != ORDER_SEND_RAM && order != ORDER_SEND_EEPROM) return false;
    return !strike(true).empty();
}

Delivery FaultPlan::shape(std::vector<std::uint8_t> frame) {
    const auto struck = strike(false);
    const auto find = [&](FaultKind kind) -> const FaultRule* {
        for (const FaultRule* r : struck)
            if (r->kind == kind) return r;
        return nullptr;
    };

    Delivery d;
    // The counters have already advanced here, so a swallowed reply still counts for the other
    // rules.
    if (find(FaultKind::NoReply) || frame.size() < kHeaderSize) return d;

    // Each error reply replaces the whole frame; if several strike at once, the last one built
    // wins.
    if (find(FaultKind::ErrorReply1)) frame = BuildFrameBytes(ORDER_ERROR_REPLY, 1);
    if (find(FaultKind::ErrorReply2)) frame = BuildFrameBytes(ORDER_ERROR_REPLY, 2);
    if (const auto* r = find(FaultKind::ErrorReplyOther))
        frame = BuildFrameBytes(ORDER_ERROR_REPLY, static_cast<std::uint16_t>(r->value));
    // The cut is capped at the data length: 100 data bytes with value 30 keep 70, with value 200
    // none. Rebuilding the frame makes length and checksums fit the shorter data.
    if (const auto* r = find(FaultKind::ShortData); r && frame.size() > kHeaderSize) {
        const FrameHeader h =
            ParseHeader(std::span<const std::uint8_t, kHeaderSize>(frame.data(), kHeaderSize));
        const std::size_t keep =
            frame.size() - kHeaderSize - std::min<std::size_t>(r->value, h.dataLength);
        const std::vector<std::uint8_t> data(frame.begin() + kHeaderSize,
                                             frame.begin() + kHeaderSize + keep);
        frame = BuildFrameBytes(h.order, h.argument, data);
    }
    // Resealing keeps the header valid, so the mismatch shows only when the data is checked.
    if (find(FaultKind::BadDataCrc)) {
        frame[6] ^= 0x5A;
        resealHeader(frame);
    }
    // The length is stored low byte first: 2041 is 0x07F9, so 0xF9 goes to byte 4 and 0x07 to byte
    // 5. The data itself stays as it was.
    if (const auto* r = find(FaultKind::OversizedLength)) {
        frame[4] = static_cast<std::uint8_t>(r->value & 0xFF);
        frame[5] = static_cast<std::uint8_t>(r->value >> 8);
        resealHeader(frame);
    }
    // Must follow the reseals above, which would repair the CRC again.
    if (find(FaultKind::BadHeaderCrc)) frame[7] ^= 0xFF;
    // Goes in after the edits at fixed offsets, since it shifts the frame.
    if (const auto* r = find(FaultKind::GarbageBefore)) {
        static constexpr std::array<std::uint8_t, 8> kGarbage = {0x00, 0xFF, 0x55, 0x13,
                                                                 0xAA, 0x5A, 0x55, 0x80};
        std::vector<std::uint8_t> garbage(r->value);
        for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = kGarbage[i % kGarbage.size()];
        frame.insert(frame.begin(), garbage.begin(), garbage.end());
    }
    // The half is taken of everything built so far, garbage included.
    if (find(FaultKind::DisconnectMidReply)) {
        frame.resize(frame.size() / 2);
        d.disconnectAfter = true;
    }

    std::size_t piece = frame.size();
    // The lower bound of 1 keeps the loop below advancing. Ten bytes with value 4 leave as 4, 4
    // and 2, with pauses of 0, 2 and 2 ms.
    if (const auto* r = find(FaultKind::SplitReply)) piece = std::max(1u, r->value);
    for (std::size_t at = 0; at < frame.size(); at += piece) {
        const std::size_t n = std::min(piece, frame.size() - at);
        d.segments.push_back({std::vector<std::uint8_t>(frame.begin() + at, frame.begin() + at + n),
                              at == 0 ? std::chrono::milliseconds{0} : kSplitPause});
    }
    // Delays only the first segment, which exists because the frame cannot be empty at this point.
    if (const auto* r = find(FaultKind::LateReply))
        d.segments.front().pauseBefore = std::chrono::milliseconds{r->value};
    return d;
}

}  // namespace kavrel::sim
