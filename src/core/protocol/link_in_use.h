#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/state/app_state.h"

namespace kavrel {

// The link as it is in use, for the connection page and the address indicator. At start-up the
// program connects to port 5000 whatever the configuration holds, so the page's own fields need
// not tell which address and port the link uses. `tcpPeer` ("host:port") and `serialDevice` are
// empty when that line is not open.
std::string linkInUseText(LinkKind kind, std::string_view tcpPeer, int comPort,
                          std::string_view serialDevice, std::int32_t baudRate);

}  // namespace kavrel
