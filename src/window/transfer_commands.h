#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/state/app_state.h"
#include "window/widgets/event_adapter.h"

class QAbstractButton;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kavrel {

class EditUndo;
class HelpPlacement;
class Link;
class LinkView;
class ParameterPanel;
class SensorCommands;
class StatusLine;

// The transfer controls of PANEL, and PA1's trigger mode, which decides whether the set switch
// may move.
struct TransferControls {
    QRadioButton* ram;
    QRadioButton* eeprom;
    QRadioButton* file;
    QPushButton* send;
    QPushButton* get;
    QPushButton* reset;
    QPushButton* openFile;
    QPushButton* saveFile;
    QSlider* setSwitch;
    QComboBox* triggerMode;
};

// What a parameter file step came to: whether it did its work, and what the last-command line
// tells of it.
struct FileStepOutcome {
    bool ok = false;
    std::string said;
};

// The two parameter file steps, with the file dialog and the file's rules; the window supplies
// them.
struct ParameterFileSteps {
    // Writes both sets of the panel into a file the user chooses.
    std::function<FileStepOutcome()> save;
    // Reads both sets from a file the user chooses into the state.
    std::function<FileStepOutcome()> load;
};

// Send, Get and Reset with their target radios and the set switch. While an acquisition loop
// runs they only raise the request flag the loop serves between two orders.
class TransferCommands {
  public:
    TransferCommands(const TransferControls& controls, AppState& state, Link& link,
                     SensorCommands& commands, ParameterPanel& panel, StatusLine& status,
                     HelpPlacement& help, LinkView& linkView, ParameterFileSteps files);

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

    // Told around a parameter file read, so that unsent edits it replaces can be put back.
    void watchReplaces(EditUndo& undo) { undo_ = &undo; }

  private:
    void getFromFile(std::string_view command);
    void sendToFile(std::string_view command);
    void targetRadioChanged(QAbstractButton* radio, TransferTarget target);
    QAbstractButton* radioOf(TransferTarget target) const;

    TransferControls controls_;
    AppState& state_;
    Link& link_;
    SensorCommands& commands_;
    ParameterPanel& panel_;
    StatusLine& status_;
    HelpPlacement& help_;
    LinkView& linkView_;
    ParameterFileSteps files_;
    EditUndo* undo_ = nullptr;
};

}  // namespace kavrel
