#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "core/acquisition/command_outcome.h"
#include "core/state/app_state.h"
#include "window/busy_scope.h"
#include "window/files/configuration_flow.h"
#include "window/files/file_folders.h"
#include "window/help_placement.h"
#include "window/link_view.h"
#include "window/page_switcher.h"
#include "window/status_line.h"
#include "window/ui_pages.h"
#include "window/widgets/event_adapter.h"

class QTabWidget;

namespace kavrel {

class AcquisitionCommands;
class CompareDialog;
struct DisplayWidgets;
class DesktopBasics;
class GivenFileDialogs;
class ConnectionPage;
class Dialogs;
class EditUndo;
class RestartCheck;
class EvaluationDisplay;
class FeatureSpreadView;
class HelpPopup;
class LinkEvents;
class Link;
class ModeLayoutView;
class ParameterPanel;
class TeachAssistant;
class SensorCommands;
class TeachTableEditor;
class TransferCommands;

// PANEL, the program's one window: the brand band, the tab controls TABmain and TABdisplay with
// their pages, the result indicators, the command row and the status line. It owns the link and
// is what the link does its effects on, and plays every role the components are handed.
class MainWindow : public QWidget,
                   public StatusLine,
                   public PageSwitcher,
                   public HelpPlacement,
                   public LinkView {
    Q_OBJECT

  public:
    MainWindow(AppState& state, Dialogs& dialogs);
    ~MainWindow() override;

    AppState& state() { return state_; }
    Dialogs& dialogs() { return dialogs_; }
    Link& link() { return *link_; }
    // The one door through which the user's commands reach the sensor.
    SensorCommands& sensorCommands() { return *commands_; }
    ParameterPanel& panel() { return *panel_; }
    TeachTableEditor& teachTable() { return *teachTable_; }
    ModeLayoutView& modeLayout() { return *modeLayout_; }
    ConnectionPage& connectionPage() { return *connection_; }
    EvaluationDisplay& evaluation() { return *evaluation_; }
    AcquisitionCommands& acquisition() { return *acquisition_; }
    CompareDialog& compare() { return *compare_; }
    // The menu, the command keys, the guide, About, recent and dropped parameter files.
    DesktopBasics& desktop() { return *desktop_; }
    // What the configuration file is read into and written from.
    ConfigurationParts configurationParts();

    // StatusLine.
    void showStatus(const std::string& text) override;
    void setMessageColour(const QColor& colour) override;
    void showCommandOutcome(std::string_view command, bool ok, const std::string& text) override;
    void showNote(const std::string& text, bool refused) override;
    // PageSwitcher.
    void showMainPage(MainPage page) override;
    // HelpPlacement.
    void ShowHelp(int top, int left, const std::string& text) override;
    void showHelpBeside(const QWidget* control, int dy, int dx, const std::string& text) override;
    QRect boundsInPanel(const QWidget* control) const override;

    HelpPopup& helpPopup() { return *popup_; }
    MainPage activeMainPage() const;
    // Gives every window-side callback its event source.
    void bindCallbacks();

    // CC_PANEL: Close writes the configuration and ends the event loop; the right double-click
    // on the background restores the default size and centres the window.
    void CC_PANEL(Event event);
    // CC_TABmain: the right click shows the tab control's info.
    void CC_TABmain(Event event);
    // The right double-click on the panel background.
    void restoreDefaultPlacement();
    // Closes as the close box does, without asking about unsent edits: a signal must end the
    // program.
    void closeAtOnce();
    // What puts back the unsent edits a GET or a file read replaced.
    EditUndo& editUndo() { return *editUndo_; }

    // What the user was told last; tests read it.
    QString statusLine() const;

    // LinkView.
    void appendConnectionLog(const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void setBusyCursor(bool on) override;
    void showLinkState(LinkState state) override;
    void enableSensorCommands(bool enabled) override;
    void noteLinkEvent(const std::string& text) override;
    void showOperationView(const OperationView& view) override;
    // The last-command line, the link events and the tooltip of NUMcomPortIndicator say why the
    // port did not open.
    void explainSerialOpenFailure(int port, const std::string& reason);

    // STRINGlastCommand: what the user's last command came to, kept until the next one.
    void showCommandOutcome(const CommandOutcome& outcome);

    static constexpr int kDefaultWidth = 964;
    static constexpr int kDefaultHeight = 640;

    // Start-up's steps on the window (defined with the start-up).
    // Brings the controls into line with AppState: link-dependent controls, indicators, the teach
    // table's row marker and legend, the hidden page, the autoscale switches, and the display
    // pages and editable teach-table cells of the shown set's modes.
    void InitUserInterface();
    // The brand band with its logo and texts.
    void showBrand();
    // PA1 and the overview with an identified sensor, else the connection page.
    void showStartPages(bool identified);
    void focusStop();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void addPage(QTabWidget* tabs, QWidget* page, const char* title);
    // NUMcomPortIndicator shows the port; its tooltip the device, or why it did not open.
    void showComPort(int port);
    // What the link shows goes to the status line, the connection log, the popups and the
    // link state.
    void connectLink();
    // What the parameter panel, the teach table and the displays tell one another.
    void connectPanelComponents();
    // The video and spectrum graphs start at the sensor's full scale.
    void showGraphsAtFullScale();
    // What the evaluation displays draw on and read, from the pages.
    DisplayWidgets displayWidgets() const;

    // The panel and its pages, as laid out in the .ui files. Held by pointer so that a file
    // including this header does not also read every page's generated header, and with it
    // QCustomPlot and all of Qt Widgets.
    std::unique_ptr<Ui::MainPanel> ui;
    std::unique_ptr<Ui::PagePa1> pa1;
    std::unique_ptr<Ui::PagePa2> pa2;
    std::unique_ptr<Ui::PageTeach> teach;
    std::unique_ptr<Ui::PageHidden> hidden;
    std::unique_ptr<Ui::PageConnection> connection;
    std::unique_ptr<Ui::PageOverview> overview;
    std::unique_ptr<Ui::PageSpectrum> spectrum;
    std::unique_ptr<Ui::PageVideo> video;
    std::unique_ptr<Ui::PageEval2d> eval2d;
    std::unique_ptr<Ui::PageEval3d> eval3d;

    // Before dialogs_: a parameter file named by a drop, the recent files or the command line
    // answers the file selection of Open file... through it.
    std::unique_ptr<GivenFileDialogs> givenFile_;
    AppState& state_;
    Dialogs& dialogs_;
    FileFolders fileFolders_;
    HelpPopup* popup_ = nullptr;
    std::unique_ptr<Link> link_;
    std::unique_ptr<SensorCommands> commands_;
    std::unique_ptr<ParameterPanel> panel_;
    std::unique_ptr<TeachTableEditor> teachTable_;
    std::unique_ptr<ModeLayoutView> modeLayout_;
    std::unique_ptr<ConnectionPage> connection_;
    std::unique_ptr<TransferCommands> transfer_;
    std::unique_ptr<EvaluationDisplay> evaluation_;
    std::unique_ptr<FeatureSpreadView> spread_;
    std::unique_ptr<AcquisitionCommands> acquisition_;
    std::unique_ptr<CompareDialog> compare_;
    std::unique_ptr<DesktopBasics> desktop_;
    std::unique_ptr<LinkEvents> linkEvents_;
    std::unique_ptr<EditUndo> editUndo_;
    std::unique_ptr<RestartCheck> restartCheck_;
    std::unique_ptr<TeachAssistant> teachAssistant_;
    int busyDepth_ = 0;
    bool closing_ = false;
    bool closeAtOnce_ = false;
    // The last serial open that failed, for the port indicator's tooltip.
    struct OpenFailure {
        int port = 0;
        std::string reason;
    } openFailure_;
};

}  // namespace kavrel
