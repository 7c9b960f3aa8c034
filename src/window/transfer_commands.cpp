/*
 * Handles the controls that move parameter sets between the panel, the sensor and a file, and the
 * switch between the two sets. Send, Get and Reset go to SensorCommands, which runs, queues or
 * refuses them. With the File target, Send and Get take the file steps instead and report on the
 * last-command line. The handlers share AppState: the target radios write transferTarget, the set
 * switch writes currentSet, and the sensor operations read both when they run, not when the button
 * is pressed.
 */
#include "window/transfer_commands.h"

#include <QColor>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <utility>

#include "core/config/parameter_rules.h"
#include "core/config/unsent_edits.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/help_placement.h"
#include "window/link_view.h"
#include "window/panel/edit_undo.h"
#include "window/panel/parameter_panel.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"
#include "window/widgets/control_values.h"

namespace kavrel {

TransferCommands::TransferCommands(const TransferControls& controls, AppState& state, Link& link,
                                   SensorCommands& commands, ParameterPanel& panel,
                                   StatusLine& status, HelpPlacement& help, LinkView& linkView,
                                   ParameterFileSteps files)
    : controls_(controls),
      state_(state),
      link_(link),
      commands_(commands),
      panel_(panel),
      status_(status),
      help_(help),
      linkView_(linkView),
      files_(std::move(files)) {}

// The handlers capture this object's address, so it must stay in place for as long as the controls
// can call them.
void TransferCommands::bind() {
    const TransferControls& c = controls_;
    bindToggle(c.ram, [this](Event e) { CC_RBTRam(e); });
    bindToggle(c.eeprom, [this](Event e) { CC_RBTEeprom(e); });
    bindToggle(c.file, [this](Event e) { CC_RBTFile(e); });
    bindButton(c.send, [this](Event e) { CC_BTNSend(e); });
    bindButton(c.get, [this](Event e) { CC_BTNGet(e); });
    bindSlider(c.setSwitch, [this](Event e) { CC_BINSWpset(e); });
    bindButton(c.reset, [this](Event e) { CC_ButtonReset(e); });
    bindButton(c.openFile, [this](Event e) { CC_CBTNOpenFile(e); });
    bindButton(c.saveFile, [this](Event e) { CC_CBTNSaveFile(e); });
}

// A value outside the three targets also ends at the RAM radio, so the result is one of the three
// buttons whatever is passed.
QAbstractButton* TransferCommands::radioOf(TransferTarget target) const {
    switch (target) {
        case TransferTarget::Eeprom:
            return controls_.eeprom;
        case TransferTarget::File:
            return controls_.file;
        case TransferTarget::Ram:
            break;
    }
    return controls_.ram;
}

// setChecked blocks the signals of the radio it writes, so these writes do not come back through
// that radio's own handler.
void TransferCommands::selectTarget(TransferTarget target) {
    state_.transferTarget = target;
    for (TransferTarget t : {TransferTarget::Ram, TransferTarget::Eeprom, TransferTarget::File})
        setChecked(radioOf(t), t == target);
}

// Switching the EEPROM radio off, for example, stores Ram as the target and lights the RAM radio.
// Switching RAM itself off takes the same path and puts it straight back on.
void TransferCommands::targetRadioChanged(QAbstractButton* radio, TransferTarget target) {
    if (radio->isChecked()) {
        selectTarget(target);
    } else {
        // Switching the chosen target off falls back to RAM; one target is always chosen.
        state_.transferTarget = TransferTarget::Ram;
        setChecked(controls_.ram, true);
    }
}

void TransferCommands::CC_RBTRam(Event event) {
    if (event == Event::ValChanged) targetRadioChanged(controls_.ram, TransferTarget::Ram);
}

void TransferCommands::CC_RBTEeprom(Event event) {
    if (event == Event::ValChanged) targetRadioChanged(controls_.eeprom, TransferTarget::Eeprom);
}

void TransferCommands::CC_RBTFile(Event event) {
    if (event == Event::ValChanged) targetRadioChanged(controls_.file, TransferTarget::File);
}

void TransferCommands::CC_BTNSend(Event event) {
    AppState& s = state_;
    switch (event) {
        case Event::LeftClick:
            status_.showStatus("Transmit parameter-frame ...");
            return;
        case Event::RightClick:
            help_.showHelpBeside(controls_.send, -25, 10,
                                 "SEND-BUTTON:\nSend parameter-frame to RAM / EEPROM memory of "
                                 "sensor or store parameter-frame to output FILE.");
            return;
        case Event::Commit:
            break;
        default:
            return;
    }
    // The file path returns before submit, so saving is neither queued nor refused because of the
    // link.
    if (s.transferTarget == TransferTarget::File) {
        sendToFile("SEND");
        return;
    }
    // The panel is collected before the command is routed, so this happens even when Send is then
    // queued or refused.
    panel_.collectPanel(s.currentSet);
    const std::optional<OperationResult> sent = commands_.submit(
        SensorCommand::Send,
        [&s](Link& link) { return SendParameters(link, s.transferTarget, s.currentSet); });
    // submit returns nothing when the command was queued or refused, so there is no verdict to
    // colour yet. An outcome that is neither a failed verification nor done leaves the colour as
    // it was.
    if (!sent || !s.verifyWrites) return;
    // The read-back's verdict is coloured, so a failed write does not pass for the success text
    // that follows it.
    if (sent->outcome == Outcome::VerifyFailed)
        status_.setMessageColour(QColor(0xFF, 0x00, 0x00));
    else if (sent->done())
        status_.setMessageColour(Qt::black);
}

void TransferCommands::CC_BTNGet(Event event) {
    AppState& s = state_;
    switch (event) {
        case Event::LeftClick:
            status_.showStatus("Waiting for parameter-frame ...");
            return;
        case Event::RightClick:
            help_.showHelpBeside(controls_.get, -40, 10,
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
    // The return value is not needed here, because submit's immediate route already shows what
    // came back.
    commands_.submit(SensorCommand::Get, [&s](Link& link) {
        return GetParameters(link, s.transferTarget, s.currentSet);
    });
}

// Collects the current set first, so the panel's edits reach the state before the file is written.
// After a successful save parameterFileSets mirrors both sets; after a failed one it keeps its
// earlier content. The outcome line is written either way.
void TransferCommands::sendToFile(std::string_view command) {
    panel_.collectPanel(state_.currentSet);
    const FileStepOutcome saved = files_.save();
    if (saved.ok) state_.parameterFileSets = state_.config;
    status_.showCommandOutcome(command, saved.ok, saved.said);
}

// Reads a file into the state and then shows it, directly or through the running loop. `command`
// is only the name reported, so the same read appears as GET or OPEN FILE.
void TransferCommands::getFromFile(std::string_view command) {
    AppState& s = state_;
    // The file is read into both sets before either is shown.
    if (undo_) undo_->beforeReplace(command, s.config);
    const FileStepOutcome read = files_.load();
    status_.showCommandOutcome(command, read.ok, read.said);
    // A failed read still closes the bracket that beforeReplace opened, since no display step
    // follows to do it.
    if (!read.ok) {
        if (undo_) undo_->afterReplace();
        return;
    }
    s.parameterFileSets = s.config;
    // A file needs no link: what was read is shown at once, also while an exchange waits or
    // after a loop's time-out, and a Get still waiting for the next loop is dropped, or it
    // would replace the file's values with the sensor's. Only a running loop shows the file,
    // between two of its cycles.
    if (s.loopState == kLoopRunning) {
        // Returns without afterReplace, because the panel does not show the file's sets until the
        // loop serves this request.
        commands_.queueFileGet();
        return;
    }
    commands_.dropQueuedGet();
    // The File target is passed explicitly: OPEN FILE arrives here with RAM or EEPROM possibly
    // still chosen in transferTarget.
    linkView_.showOperationView(GetParameters(link_, TransferTarget::File, s.currentSet).view);
    if (undo_) undo_->afterReplace();
}

void TransferCommands::CC_CBTNOpenFile(Event event) {
    if (event == Event::Commit) getFromFile("OPEN FILE");
}

void TransferCommands::CC_CBTNSaveFile(Event event) {
    if (event == Event::Commit) sendToFile("SAVE FILE");
}

void TransferCommands::CC_BINSWpset(Event event) {
    AppState& s = state_;
    if (event == Event::RightClick) {
        help_.showHelpBeside(controls_.setSwitch, -40, 20,
                             "BINARY-SWITCH PARA-SET:\nSelect parameter SET0 or SET1. Switch the "
                             "parameter and teach-table of the corresponding set.");
        return;
    }
    if (event != Event::ValChanged) return;
    UnsentEditMarks& marks = panel_.unsentEdits();
    // Taken before showParameterSet puts the other set's values in the controls; afterwards the
    // edits about to be dropped could no longer be counted.
    const UnsentEdits edits = marks.uncollected();
    // Slider value 0 selects set 0 and any other value set 1, so the index stays within the two
    // sets.
    const int set = controls_.setSwitch->value() == 0 ? 0 : 1;
    // An unsent MODE 3 is what let the switch move; SET1 gets SET0's stored mode instead, and the
    // switch dims under the user's hand.
    const bool triggerModeLost = set == 1 && edits.control(PanelControl::DROP_TrigMode) &&
                                 ringValue(controls_.triggerMode) == kTriggerSelectsSet;
    // Both sets share the external trigger mode.
    prepareSetSwitch(s.config, set);
    // The stored sets are prepared first and the current set changed next, so showParameterSet
    // finds both up to date.
    s.currentSet = static_cast<std::uint16_t>(set);
    panel_.showParameterSet(s.currentSet);
    // One switch produces one report: the trigger-mode text when that edit was lost, otherwise the
    // general one. Both are given the same count.
    if (triggerModeLost)
        status_.showNote(triggerModeDroppedText(edits.count()), false);
    else
        marks.reportDropped(edits.count());
}

// The row and set are read when the reset runs. A queued reset carries no argument from here, so
// it applies to the row current when the loop serves it.
void TransferCommands::CC_ButtonReset(Event event) {
    AppState& s = state_;
    if (event != Event::Commit) return;
    commands_.submit(SensorCommand::ResetSpectra,
                     [&s](Link& link) { return ResetSpectra(link, s.currentRow, s.currentSet); });
}

}  // namespace kavrel
