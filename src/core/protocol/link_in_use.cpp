/*
 * Describes the open link using the fields of the chosen kind alone: for Tcp an empty peer gives
 * "no link" even when a serial device is named, and the reverse holds too.
 */
#include "core/protocol/link_in_use.h"

namespace kavrel {

std::string linkInUseText(LinkKind kind, std::string_view tcpPeer, int comPort,
                          std::string_view serialDevice, std::int32_t baudRate) {
    std::string text = "IN USE: ";
    if (kind == LinkKind::Tcp) {
        if (tcpPeer.empty()) return text + "no link";
        return text.append("TCP ").append(tcpPeer);
    }
    if (serialDevice.empty()) return text + "no link";
    return text + "COM" + std::to_string(comPort) + " (" + std::string(serialDevice) + ") at " +
           std::to_string(baudRate) + " baud";
}

}  // namespace kavrel
