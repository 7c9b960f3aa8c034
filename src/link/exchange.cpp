/*
 * Shared steps of the sensor operations: the busy test, sending one built request through
 * Transact, and a view of the reply behind its header in rxFrame.
 */
#include "link/exchange.h"

#include "core/protocol/request.h"
#include "link/link.h"

namespace kavrel {

bool RefuseWhileBusy(Link& link) {
    return link.exchangeInProgress();
}

int Exchange(Link& link, std::uint8_t order, std::uint16_t argument,
             std::span<const std::uint8_t> data) {
    return link.Transact(BuildRequest(link.state(), order, argument, data));
}

std::span<const std::uint8_t> ReplyData(const Link& link) {
    return std::span<const std::uint8_t>(link.state().rxFrame).subspan(kHeaderSize);
}

}  // namespace kavrel
