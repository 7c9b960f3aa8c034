#pragma once

#include <cstdint>
#include <string>

namespace kavrel {

// What the exchanges since the link was opened or connected came to. Each failed reception
// counts under the cause that decided it; a reception that timed out on a line that also
// reported errors counts under both. Exchanges refused while another waits, a wait ended by
// closing the window and a conversation the server dropped count as exchanges only.
struct LinkStatistics {
    std::uint64_t exchanges = 0;     // requests sent (Transact calls that were not refused)
    std::uint64_t timeouts = 0;      // header or data not complete within the wait limit
    std::uint64_t badHeaders = 0;    // header refused: CRC wrong, no start byte, length too long
    std::uint64_t badData = 0;       // data CRC wrong
    std::uint64_t errorReplies = 0;  // the sensor answered with an error reply (any code)
    std::uint64_t lineErrors = 0;    // serial receptions that saw input lost, parity or framing

    void countExchange() { ++exchanges; }
    // A wait that ended without its bytes, or with line errors reported by the port.
    void countFailedWait(bool timedOut, std::uint32_t lineStatus) {
        if (timedOut) ++timeouts;
        if (lineStatus != 0) ++lineErrors;
    }
    void countBadHeader() { ++badHeaders; }
    void countBadData() { ++badData; }
    void countErrorReply() { ++errorReplies; }

    friend bool operator==(const LinkStatistics&, const LinkStatistics&) = default;
};

// The counts as one phrase: "12 exchanges, 1 time-outs, ...".
inline std::string linkStatisticsCounts(const LinkStatistics& s) {
    return std::to_string(s.exchanges) + " exchanges, " + std::to_string(s.timeouts) +
           " time-outs, " + std::to_string(s.badHeaders) + " bad headers, " +
           std::to_string(s.badData) + " bad data CRCs, " + std::to_string(s.errorReplies) +
           " error replies, " + std::to_string(s.lineErrors) + " serial line errors";
}

// One line for a terminal: "link statistics: 12 exchanges, 1 time-outs, ...".
inline std::string describeLinkStatistics(const LinkStatistics& s) {
    return "link statistics: " + linkStatisticsCounts(s);
}

}  // namespace kavrel
