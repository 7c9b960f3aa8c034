#pragma once

#include <cstdint>
#include <span>

namespace kavrel {

class Link;

// Refuses a sensor operation while another exchange waits for its reply. Returns true when
// refused: nothing is shown and nothing touches the frame buffers or statusText, which belong to
// the waiting exchange; the operation returns RefusedBusy for its caller to report.
bool RefuseWhileBusy(Link& link);

// One request/reply exchange: builds the request in txFrame and runs Transact. Returns 1 or -1.
int Exchange(Link& link, std::uint8_t order, std::uint16_t argument,
             std::span<const std::uint8_t> data = {});

// The reply's data block in rxFrame (zeros beyond what arrived).
std::span<const std::uint8_t> ReplyData(const Link& link);

}  // namespace kavrel
