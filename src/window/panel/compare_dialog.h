#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/config/compare_table.h"
#include "core/state/app_state.h"
#include "window/ui_pages.h"
#include "window/widgets/dialogs.h"
#include "window/widgets/event_adapter.h"

class QDialog;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kavrel {

class HelpPlacement;
class LinkView;
class ParameterPanel;
class SensorCommands;
class StatusLine;
class TeachTableEditor;

// The Compare dialog behind BTNCompare: both sets side by side as the panel holds them, as the
// sensor's RAM and EEPROM hold them and as a parameter file holds them, differing rows marked.
// Reading a source changes no record and nothing the panel shows; only taking a source into the
// panel does. The dialog is not modal, so the panel stays usable beside it.
class CompareDialog {
  public:
    // Asks the user for a parameter file to read, in the folder such files are looked for in.
    using ParameterFileChooser = std::function<FileChoice()>;

    // The dialog opens over `panel` from `compareButton` (BTNCompare); its panel column reads
    // `parameterPanel` and `teachTable`, and taking a source shows it there.
    CompareDialog(QWidget* panel, QPushButton* compareButton, AppState& state,
                  SensorCommands& commands, StatusLine& status, HelpPlacement& help,
                  LinkView& linkView, ParameterPanel& parameterPanel, TeachTableEditor& teachTable,
                  ParameterFileChooser chooseParameterFile);
    ~CompareDialog();
    CompareDialog(const CompareDialog&) = delete;
    CompareDialog& operator=(const CompareDialog&) = delete;

    // Binds BTNCompare; the dialog itself is built when it is first opened.
    void bind();

    // The dialog once it was opened, else nullptr.
    QDialog* dialog() const { return dialog_.get(); }
    const CompareSources& sources() const { return sources_; }

    // Opens the dialog, or raises it, with the panel's values read afresh.
    void CC_BTNCompare(Event event);
    void CC_BTNcompareReadPanel(Event event);
    void CC_BTNcompareReadRam(Event event);
    void CC_BTNcompareReadEeprom(Event event);
    void CC_BTNcompareFile(Event event);
    void CC_CHKcompareOnlyDiffering(Event event);
    // BTNcompareTakeRam, BTNcompareTakeEeprom, BTNcompareTakeFile.
    void CC_BTNcompareTake(CompareSource source, Event event);

  private:
    void build();
    void readPanel();
    void readSensor(CompareSource source, TransferTarget target);
    void chooseFile();
    void take(CompareSource source);
    // Shows every column again and enables the take buttons of the sources that show sets.
    void showSources();
    void showSet(QTableWidget* table, int set);
    // The dialog's texts are its own: they go to its status label and the last-command line, red
    // when `refused`, and leave the status line to the sensor's texts.
    void say(const std::string& text, bool refused);
    // The dialog's status label only, where the last-command line already says more.
    void showInDialog(const std::string& text);

    QWidget* panel_;
    QPushButton* compareButton_;
    AppState& state_;
    SensorCommands& commands_;
    StatusLine& status_;
    HelpPlacement& help_;
    LinkView& linkView_;
    ParameterPanel& parameterPanel_;
    TeachTableEditor& teachTable_;
    ParameterFileChooser chooseParameterFile_;
    // A child window of the panel; this component, which the panel owns, deletes it first.
    std::unique_ptr<QDialog> dialog_;
    std::unique_ptr<Ui::CompareDialog> ui_;
    CompareSources sources_;
};

}  // namespace kavrel
