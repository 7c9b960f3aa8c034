#pragma once

#include <string>

#include "core/state/app_state.h"

namespace kavrel {

// Something that happened to the line itself rather than to an exchange on it.
struct LineEvent {
    enum class Kind {
        // The line went away under the link: the sensor's server closed the TCP conversation
        // (tcpConnectResult is 0 now) or the serial device vanished (the port is closed,
        // comOpenResult is 0).
        Lost,
        // A serial port did not open: `reason` names the device and why, beside the open error
        // text in the status line and the connection log.
        SerialNotOpened,
    };
    Kind kind = Kind::Lost;
    LinkKind line = LinkKind::Rs232;
    // The COM port number, or the TCP port.
    int port = 0;
    // For a lost TCP line the server's word, for a lost serial line what the trace says of it.
    std::string reason;
};

}  // namespace kavrel
