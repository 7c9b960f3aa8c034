#include "window/transfer_commands.h"

#include <QRadioButton>

#include "core/config/parameter_rules.h"
#include "core/config/unsent_edits.h"
#include "core/protocol/write_verification.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/files/parameter_file_flow.h"
#include "window/main_window.h"
#include "window/panel/parameter_panel.h"
#include "window/sensor_commands.h"
#include "window/widgets/control_values.h"

namespace kavrel {

TransferCommands::TransferCommands(MainWindow& window) : window_(window) {}

void TransferCommands::bind() {
    auto& ui = window_.ui;
    bindToggle(ui.RBTRam, [this](Event e) { CC_RBTRam(e); });
    bindToggle(ui.RBTEeprom, [this](Event e) { CC_RBTEeprom(e); });
    bindToggle(ui.RBTFile, [this](Event e) { CC_RBTFile(e); });
    bindButton(ui.BTNSend, [this](Event e) { CC_BTNSend(e); });
    bindButton(ui.BTNGet, [this](Event e) { CC_BTNGet(e); });
    bindSlider(ui.BINSWpset, [this](Event e) { CC_BINSWpset(e); });
    bindButton(ui.ButtonReset, [this](Event e) { CC_ButtonReset(e); });
    bindButton(ui.CBTNOpenFile, [this](Event e) { CC_CBTNOpenFile(e); });
    bindButton(ui.CBTNSaveFile, [this](Event e) { CC_CBTNSaveFile(e); });
}

QAbstractButton* TransferCommands::radioOf(TransferTarget target) const {
    switch (target) {
        case TransferTarget::Eeprom:
            return window_.ui.RBTEeprom;
        case TransferTarget::File:
            return window_.ui.RBTFile;
        case TransferTarget::Ram:
            break;
    }
    return window_.ui.RBTRam;
}

void TransferCommands::selectTarget(TransferTarget target) {
    window_.state().transferTarget = target;
    for (TransferTarget t : {TransferTarget::Ram, TransferTarget::Eeprom, TransferTarget::File})
        setChecked(radioOf(t), t == target);
}

void TransferCommands::targetRadioChanged(QAbstractButton* radio, TransferTarget target) {
    if (radio->isChecked()) {
        selectTarget(target);
    } else {
        // Switching the chosen target off falls back to RAM; one target is always chosen.
        window_.state().transferTarget = TransferTarget::Ram;
        setChecked(window_.ui.RBTRam, true);
    }
}

void TransferCommands::CC_RBTRam(Event event) {
    if (event == Event::ValChanged) targetRadioChanged(window_.ui.RBTRam, TransferTarget::Ram);
}

void TransferCommands::CC_RBTEeprom(Event event) {
    if (event == Event::ValChanged)
        targetRadioChanged(window_.ui.RBTEeprom, TransferTarget::Eeprom);
}

void TransferCommands::CC_RBTFile(Event event) {
    if (event == Event::ValChanged) targetRadioChanged(window_.ui.RBTFile, TransferTarget::File);
}

void TransferCommands::CC_BTNSend(Event event) {
    AppState& s = window_.state();
    switch (event) {
        case Event::LeftClick:
            window_.showStatus("Transmit parameter-frame ...");
            return;
        case Event::RightClick:
            window_.showHelpBeside(window_.ui.BTNSend, -25, 10,
                                   "SEND-BUTTON:\nSend parameter-frame to RAM / EEPROM memory of "
                                   "sensor or store parameter-frame to output FILE.");
            return;
        case Event::Commit:
            break;
        default:
            return;
    }
    if (s.transferTarget == TransferTarget::File) {
        sendToFile("SEND");
        return;
    }
    window_.panel().collectPanel(s.currentSet);
    const CommandRoute route = window_.sensorCommands().submit(SensorCommand::Send, [&s](Link& link) {
        return SendParameters(link, s.transferTarget, s.currentSet);
    });
    if (route != CommandRoute::RunNow) return;
    // The read-back's verdict is coloured, so a failed write does not pass for the success text
    // that follows it.
    if (reportsFailedVerification(s.statusText))
        window_.setMessageColour(QColor(0xFF, 0x00, 0x00));
    else if (reportsVerifiedWrite(s.statusText))
        window_.setMessageColour(Qt::black);
}

void TransferCommands::CC_BTNGet(Event event) {
    AppState& s = window_.state();
    switch (event) {
        case Event::LeftClick:
            window_.showStatus("Waiting for parameter-frame ...");
            return;
        case Event::RightClick:
            window_.showHelpBeside(window_.ui.BTNGet, -40, 10,
                                   "GET-BUTTON:\nRead parameter-frame from RAM / EEPROM memory of "
                                   "sensor, or read parametr from output FILE.");
            return;
        case Event::Commit:
            break;
        default:
            return;
    }
    if (s.transferTarget == TransferTarget::File) {
        getFromFile("GET");
        return;
    }
    window_.sensorCommands().submit(SensorCommand::Get, [&s](Link& link) {
        return GetParameters(link, s.transferTarget, s.currentSet);
    });
}

void TransferCommands::sendToFile(std::string_view command) {
    window_.panel().collectPanel(window_.state().currentSet);
    const bool saved = saveParameterFileFlow(window_);
    window_.showCommandOutcome(command, saved, window_.statusLine().toStdString());
}

void TransferCommands::getFromFile(std::string_view command) {
    AppState& s = window_.state();
    const bool read = loadParameterFileFlow(window_);
    window_.showCommandOutcome(command, read, window_.statusLine().toStdString());
    if (!read) return;
    // A file needs no link: what was read is shown at once, also while an exchange waits or
    // after a loop's time-out, and a Get still waiting for the next loop is dropped, or it
    // would replace the file's values with the sensor's. Only a running loop shows the file,
    // between two of its cycles.
    if (s.loopState == kLoopRunning) {
        window_.sensorCommands().queueFileGet();
        return;
    }
    window_.sensorCommands().dropQueuedGet();
    GetParameters(window_.link(), TransferTarget::File, s.currentSet);
}

void TransferCommands::CC_CBTNOpenFile(Event event) {
    if (event == Event::Commit) getFromFile("OPEN FILE");
}

void TransferCommands::CC_CBTNSaveFile(Event event) {
    if (event == Event::Commit) sendToFile("SAVE FILE");
}

void TransferCommands::CC_BINSWpset(Event event) {
    AppState& s = window_.state();
    if (event == Event::RightClick) {
        window_.showHelpBeside(window_.ui.BINSWpset, -40, 20,
                               "BINARY-SWITCH PARA-SET:\nSelect parameter SET0 or SET1. Switch the "
                               "parameter and teach-table of the corresponding set.");
        return;
    }
    if (event != Event::ValChanged) return;
    UnsentEditMarks& marks = window_.panel().unsentEdits();
    const UnsentEdits edits = marks.current();
    const int set = window_.ui.BINSWpset->value() == 0 ? 0 : 1;
    // An unsent MODE 3 is what let the switch move; SET1 gets SET0's stored mode instead, and the
    // switch dims under the user's hand.
    const bool triggerModeLost = set == 1 && edits.control(PanelControl::DROP_TrigMode) &&
                                 ringValue(window_.pa1.DROP_TrigMode) == kTriggerSelectsSet;
    // Both sets share the external trigger mode.
    prepareSetSwitch(s.config, set);
    s.currentSet = static_cast<std::uint16_t>(set);
    window_.panel().showParameterSet(s.currentSet);
    if (triggerModeLost)
        window_.showStatus(triggerModeDroppedText(edits.count()));
    else
        marks.reportDropped(edits.count());
}

void TransferCommands::CC_ButtonReset(Event event) {
    AppState& s = window_.state();
    if (event != Event::Commit) return;
    window_.sensorCommands().submit(SensorCommand::ResetSpectra, [&s](Link& link) {
        return ResetSpectra(link, s.currentRow, s.currentSet);
    });
}

}  // namespace kavrel
