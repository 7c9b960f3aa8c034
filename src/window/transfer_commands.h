#pragma once

#include "core/state/app_state.h"
#include "window/widgets/event_adapter.h"

class QAbstractButton;

namespace kavrel {

class MainWindow;

// Send, Get and Reset with their target radios and the set switch. While an acquisition loop
// runs they only raise the request flag the loop serves between two orders.
class TransferCommands {
  public:
    explicit TransferCommands(MainWindow& window);

    void bind();

    void CC_RBTRam(Event event);
    void CC_RBTEeprom(Event event);
    void CC_RBTFile(Event event);
    void CC_BTNSend(Event event);
    void CC_BTNGet(Event event);
    void CC_BINSWpset(Event event);
    void CC_ButtonReset(Event event);

    // Makes `target` the transfer target with its radio on and the other two off.
    void selectTarget(TransferTarget target);

  private:
    void targetRadioChanged(QAbstractButton* radio, TransferTarget target);
    QAbstractButton* radioOf(TransferTarget target) const;

    MainWindow& window_;
};

}  // namespace kavrel
