#pragma once

#include <string_view>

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
    // Open file... and Save file...: Get and Send with the File target, whatever target is
    // chosen and with or without a sensor, so a parameter file can be worked on offline.
    void CC_CBTNOpenFile(Event event);
    void CC_CBTNSaveFile(Event event);

    // Makes `target` the transfer target with its radio on and the other two off.
    void selectTarget(TransferTarget target);

  private:
    void getFromFile(std::string_view command);
    void sendToFile(std::string_view command);
    void targetRadioChanged(QAbstractButton* radio, TransferTarget target);
    QAbstractButton* radioOf(TransferTarget target) const;

    MainWindow& window_;
};

}  // namespace kavrel
