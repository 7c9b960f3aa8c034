#include "link/baud_rate_change.h"

#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/link.h"

namespace kavrel {

int ChangeBaudRate(Link& link, int comPort, int baudIndex) {
    AppState& state = link.state();
    LinkEffects& effects = link.effects();
    if (RefuseWhileBusy(link)) return -1;
    state.baudIndex = static_cast<std::uint16_t>(baudIndex);
    state.comPort = static_cast<std::uint16_t>(comPort);

    int result = -1;
    if (Exchange(link, ORDER_SET_BAUDRATE, static_cast<std::uint16_t>(baudIndex)) != 1) {
        state.statusText = "Timeout: changing RS-232-baudrate...";
    } else {
        const std::string agreed = "Baudrate-change OK!";
        effects.showStatus(agreed);
        effects.appendConnectionLog(agreed + "\n");
        // The first open reports itself like any open; the port is then opened once more,
        // silently, with the rate the sensor now speaks.
        link.OpenComPort(comPort, baudIndex);
        link.FlushComQueues();
        link.CloseComPort();
        result = link.ReopenComPort(comPort, baudIndex) == 1 ? 1 : -1;
    }
    effects.showStatus(state.statusText);
    effects.appendConnectionLog(state.statusText + "\n");
    return result;
}

}  // namespace kavrel
