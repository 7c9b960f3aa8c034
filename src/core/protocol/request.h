#pragma once

#include <cstdint>
#include <span>

#include "core/state/app_state.h"

namespace kavrel {

// Builds a request in txFrame and notes its header in lastHeader. Returns the number of bytes
// the exchange sends (8 + data length).
std::size_t BuildRequest(AppState& state, std::uint8_t order, std::uint16_t argument,
                         std::span<const std::uint8_t> data = {});

}  // namespace kavrel
