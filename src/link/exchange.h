#pragma once

#include <cstdint>
#include <span>

namespace kavrel {

class Link;

// Refuses a sensor operation while another exchange waits for its reply: the busy text goes to
// the status line and nothing touches the frame buffers. Returns true when refused.
bool RefuseWhileBusy(Link& link);

// One request/reply exchange: builds the request in txFrame and runs Transact. Returns 1 or -1.
int Exchange(Link& link, std::uint8_t order, std::uint16_t argument,
             std::span<const std::uint8_t> data = {});

// The reply's data block in rxFrame (zeros beyond what arrived).
std::span<const std::uint8_t> ReplyData(const Link& link);

}  // namespace kavrel
