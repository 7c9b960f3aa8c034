/*
 * Frames an order in the state's one transmit buffer, so each call replaces the request built
 * before it.
 */
#include "core/protocol/request.h"

#include "core/protocol/frame.h"

namespace kavrel {

std::size_t BuildRequest(AppState& state, std::uint8_t order, std::uint16_t argument,
                         std::span<const std::uint8_t> data) {
    state.lastHeader = BuildFrame(state.txFrame, order, argument, data);
    return kHeaderSize + data.size();
}

}  // namespace kavrel
