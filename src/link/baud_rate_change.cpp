#include "link/baud_rate_change.h"

#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/link.h"

namespace kavrel {

OperationResult ChangeBaudRate(Link& link, int comPort, int baudIndex) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return {Outcome::RefusedBusy, kLinkBusyText, {}};
    state.baudIndex = static_cast<std::uint16_t>(baudIndex);
    state.comPort = static_cast<std::uint16_t>(comPort);

    Outcome outcome = Outcome::Failed;
    OperationView view;
    if (Exchange(link, ORDER_SET_BAUDRATE, static_cast<std::uint16_t>(baudIndex)) != 1) {
        state.statusText = "Timeout: changing RS-232-baudrate...";
    } else {
        const std::string agreed = "Baudrate-change OK!";
        emit link.statusShown(agreed);
        emit link.connectionLogAppended(agreed + "\n");
        // The first open reports itself like any open; the port is then opened once more,
        // silently, with the rate the sensor now speaks.
        view.comPort = comPort;
        link.OpenComPort(comPort, baudIndex);
        link.FlushComQueues();
        link.CloseComPort();
        if (link.ReopenComPort(comPort, baudIndex) == 1) outcome = Outcome::Done;
    }
    emit link.statusShown(state.statusText);
    emit link.connectionLogAppended(state.statusText + "\n");
    return {outcome, state.statusText, view};
}

}  // namespace kavrel
