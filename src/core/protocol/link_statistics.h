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
    // Only with reconnecting on: links won back after a loop lost them, and cycles of a loop
    // tried again after a failed exchange on a line that was still up.
    std::uint64_t reconnects = 0;
    std::uint64_t cycleRetries = 0;
    // Bytes that came while no exchange waited for them (the late rest of a reply, a peer that
    // keeps sending) and were thrown away, by the line while it was idle or by the next exchange.
    std::uint64_t unexpectedBytes = 0;

    void countExchange() { ++exchanges; }
    // A wait that ended without its bytes, or with line errors reported by the port.
    void countFailedWait(bool timedOut, std::uint32_t lineStatus) {
        if (timedOut) ++timeouts;
        if (lineStatus != 0) ++lineErrors;
    }
    void countBadHeader() { ++badHeaders; }
    void countBadData() { ++badData; }
    void countErrorReply() { ++errorReplies; }
    void countUnexpectedBytes(std::uint64_t count) { unexpectedBytes += count; }

    // The counts of a link before it was won back, carried on by the new one.
    LinkStatistics& operator+=(const LinkStatistics& earlier) {
        exchanges += earlier.exchanges;
        timeouts += earlier.timeouts;
        badHeaders += earlier.badHeaders;
        badData += earlier.badData;
        errorReplies += earlier.errorReplies;
        lineErrors += earlier.lineErrors;
        reconnects += earlier.reconnects;
        cycleRetries += earlier.cycleRetries;
        unexpectedBytes += earlier.unexpectedBytes;
        return *this;
    }

    friend bool operator==(const LinkStatistics&, const LinkStatistics&) = default;
};

// The counts as one phrase: "12 exchanges, 1 time-outs, ..."; reconnects and cycle retries, and
// unexpected bytes, only once there are some.
inline std::string linkStatisticsCounts(const LinkStatistics& s) {
    std::string text = std::to_string(s.exchanges) + " exchanges, " + std::to_string(s.timeouts) +
                       " time-outs, " + std::to_string(s.badHeaders) + " bad headers, " +
                       std::to_string(s.badData) + " bad data CRCs, " +
                       std::to_string(s.errorReplies) + " error replies, " +
                       std::to_string(s.lineErrors) + " serial line errors";
    if (s.reconnects > 0 || s.cycleRetries > 0)
        text += ", " + std::to_string(s.reconnects) + " reconnects, " +
                std::to_string(s.cycleRetries) + " cycle retries";
    if (s.unexpectedBytes > 0)
        text += ", " + std::to_string(s.unexpectedBytes) + " unexpected bytes";
    return text;
}

// One line for a terminal: "link statistics: 12 exchanges, 1 time-outs, ...".
inline std::string describeLinkStatistics(const LinkStatistics& s) {
    return "link statistics: " + linkStatisticsCounts(s);
}

}  // namespace kavrel
