/*
 * Builds the application's window, fills its two tab controls with pages and wires the link, the
 * sensor commands and the panel, teach-table, evaluation and acquisition components to one
 * another. Components receive the window itself for the interfaces it implements, so what they
 * report comes back to the methods here that write the status line, the log, the page choice and
 * the buttons; the link's signals end in the same methods. Construction follows the components'
 * dependencies, and bindCallbacks then attaches their event sources. Closing runs through
 * closeEvent, which may ask about unsent edits before it runs CC_PANEL once.
 */
#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>

#include "core/files/serial_device_name.h"
#include "link/link.h"
#include "qcustomplot.h"
#include "ui_main_panel.h"
#include "ui_page_connection.h"
#include "ui_page_eval2d.h"
#include "ui_page_eval3d.h"
#include "ui_page_hidden.h"
#include "ui_page_overview.h"
#include "ui_page_pa1.h"
#include "ui_page_pa2.h"
#include "ui_page_spectrum.h"
#include "ui_page_teach.h"
#include "ui_page_video.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/evaluation_display.h"
#include "window/acquisition/restart_check.h"
#include "window/close_question.h"
#include "window/connection_page.h"
#include "window/desktop/desktop_basics.h"
#include "window/desktop/given_file_dialogs.h"
#include "window/desktop/recent_files.h"
#include "window/files/configuration_flow.h"
#include "window/files/hardware_info_flow.h"
#include "window/files/parameter_file_flow.h"
#include "window/link_events.h"
#include "window/panel/compare_dialog.h"
#include "window/panel/edit_undo.h"
#include "window/panel/exposure_value.h"
#include "window/panel/feature_spread_view.h"
#include "window/panel/mode_layout_view.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_assistant.h"
#include "window/panel/teach_table_editor.h"
#include "window/panel/unsent_edit_marks.h"
#include "window/screen_fit.h"
#include "window/sensor_commands.h"
#include "window/start_up.h"
#include "window/transfer_commands.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"
#include "window/widgets/help_popup.h"

namespace kavrel {

namespace {
// Long sessions must not let the connection log grow without end.
constexpr int kConnectionLogLines = 5000;
}  // namespace

// The order of the body is the order of need: each component takes references to ones built before
// it, so moving a block up can dereference a null pointer. dialogs_ is bound to the
// GivenFileDialogs wrapper and not to the dialogs argument, so every component handed dialogs_
// asks its questions through the wrapper.
MainWindow::MainWindow(AppState& state, Dialogs& dialogs)
    : ui(std::make_unique<Ui::MainPanel>()),
      pa1(std::make_unique<Ui::PagePa1>()),
      pa2(std::make_unique<Ui::PagePa2>()),
      teach(std::make_unique<Ui::PageTeach>()),
      hidden(std::make_unique<Ui::PageHidden>()),
      connection(std::make_unique<Ui::PageConnection>()),
      overview(std::make_unique<Ui::PageOverview>()),
      spectrum(std::make_unique<Ui::PageSpectrum>()),
      video(std::make_unique<Ui::PageVideo>()),
      eval2d(std::make_unique<Ui::PageEval2d>()),
      eval3d(std::make_unique<Ui::PageEval3d>()),
      givenFile_(std::make_unique<GivenFileDialogs>(dialogs)),
      state_(state),
      dialogs_(*givenFile_) {
    // This creates TABmain and TABdisplay, so it must come before any addPage. The fixed indexes
    // below count on both tab controls being empty at this point.
    ui->setupUi(this);
    // The order of the TABmain pages is a contract: showMainPage and activeMainPage cast between
    // MainPage and the tab index, so a page inserted or moved here needs the same change in the
    // enumerators and in the widget(n) calls.
    addPage(ui->TABmain, new QWidget, "PA1");
    pa1->setupUi(ui->TABmain->widget(0));
    addPage(ui->TABmain, new QWidget, "PA2");
    pa2->setupUi(ui->TABmain->widget(1));
    addPage(ui->TABmain, new QWidget, "TEACH-TABLE");
    teach->setupUi(ui->TABmain->widget(2));
    addPage(ui->TABmain, new QWidget, "SERIAL");
    hidden->setupUi(ui->TABmain->widget(3));
    addPage(ui->TABmain, new QWidget, "CONNECTION");
    connection->setupUi(ui->TABmain->widget(4));
    addPage(ui->TABdisplay, new QWidget, "OVERVIEW");
    overview->setupUi(ui->TABdisplay->widget(0));
    addPage(ui->TABdisplay, new QWidget, "SPECTRUM");
    spectrum->setupUi(ui->TABdisplay->widget(1));
    addPage(ui->TABdisplay, new QWidget, "VIDEO");
    video->setupUi(ui->TABdisplay->widget(2));
    addPage(ui->TABdisplay, new QWidget, "2D-EVAL");
    eval2d->setupUi(ui->TABdisplay->widget(3));
    addPage(ui->TABdisplay, new QWidget, "3D-EVAL");
    eval3d->setupUi(ui->TABdisplay->widget(4));
    scrollWhenScreenIsSmall(*this);
    fitOntoScreen(*this);

    connection->TEXTBOXconnectionLog->setMaximumBlockCount(kConnectionLogLines);
    // Must exist before connectLink, because a link event ends in noteLinkEvent, which uses
    // linkEvents_ without a null check.
    linkEvents_ = std::make_unique<LinkEvents>(connection->LISTlinkEvents);
    showGraphsAtFullScale();
    for (QLabel* lamp : {ui->LEDstateA, ui->LEDstateB})
        lamp->setStyleSheet(QStringLiteral("background: #505050; border-radius: 9px;"));
    popup_ = new HelpPopup(this);
    link_ = std::make_unique<Link>(state_);
    // Connected before any later component gets the link, so a signal raised while those are being
    // built already reaches the window.
    connectLink();
    commands_ = std::make_unique<SensorCommands>(state_, *link_, *this, *this);
    // The listener is installed before panel_ is built, hence the null check: an outcome is shown
    // either way, and the marks are refreshed only once there is a panel.
    commands_->setOutcomeListener([this](const CommandOutcome& outcome) {
        showCommandOutcome(outcome);
        // A Send or a taught row changes what the sensor is known to hold.
        if (panel_) panel_->unsentEdits().refresh();
    });
    // Built before the mode layout and the panel, which both keep working with this one editor.
    teachTable_ = std::make_unique<TeachTableEditor>(teach.get(), ui->TABdisplay, state_,
                                                     *commands_, dialogs_, *this);
    modeLayout_ = std::make_unique<ModeLayoutView>(*this, ui->TABdisplay, eval2d->GRAPHexposure,
                                                   *teachTable_);
    panel_ = std::make_unique<ParameterPanel>(
        *this,
        ParameterPanelFrame{ui->TABmain, ui->TABdisplay, ui->LABELresultFreq, ui->LABELresultAmp,
                            ui->TEXTsetLabel, ui->NUMresultGroup, ui->BINSWpset},
        pa1.get(), pa2.get(), state_, dialogs_, *this, *this, *teachTable_, *modeLayout_);
    transfer_ = std::make_unique<TransferCommands>(
        TransferControls{ui->RBTRam, ui->RBTEeprom, ui->RBTFile, ui->BTNSend, ui->BTNGet,
                         ui->ButtonReset, ui->CBTNOpenFile, ui->CBTNSaveFile, ui->BINSWpset,
                         pa1->DROP_TrigMode},
        state_, *link_, *commands_, *panel_, *this, *this, *this,
        ParameterFileSteps{[this] {
                               // desktop_ is still null when this lambda is made and is looked up
                               // only when the step runs, so no save or load may be triggered
                               // before the constructor ends. A step whose ok is false leaves the
                               // recent files as they were.
                               const ParameterFileStep saved =
                                   saveParameterFileFlow(state_, dialogs_, fileFolders_, *this);
                               if (saved.ok) desktop_->recent().add(state_.paramFilePath);
                               return FileStepOutcome{saved.ok, saved.said};
                           },
                           [this] {
                               const ParameterFileStep load =
                                   loadParameterFileFlow(state_, dialogs_, fileFolders_, *this);
                               if (load.ok) desktop_->recent().add(state_.paramFilePath);
                               return FileStepOutcome{load.ok, load.said};
                           }});
    evaluation_ = std::make_unique<EvaluationDisplay>(displayWidgets(), state_, dialogs_,
                                                      fileFolders_, *this);
    // The inner showModePages is a free function, not a recursion: its result for the calc mode is
    // what the layout view's method of the same name is given.
    QObject::connect(
        evaluation_.get(), &EvaluationDisplay::modePagesNeeded, this,
        [this](std::uint16_t calcMode) { modeLayout_->showModePages(showModePages(calcMode)); });
    QObject::connect(evaluation_.get(), &EvaluationDisplay::exposureFollowed, this,
                     [this](double ms) {
                         showExposureMs({pa2->TEXTexposureValue, pa2->NUMexposureTime}, ms);
                     });
    // One half of a two-way tie: an edit on the display moves the panel's value here, and
    // connectPanelComponents carries the value the panel shows back to the display.
    QObject::connect(evaluation_.get(), &EvaluationDisplay::splitFrequencyEdited, this,
                     [this](int frequency) { panel_->moveSplitFrequency(frequency); });
    // Runs after the connections above, so anything the set-up emits already has a receiver.
    evaluation_->setUpGraphs();
    spread_ = std::make_unique<FeatureSpreadView>(
        FeatureSpreadView::Labels{teach->TEXTspreadFREQ, teach->TEXTspreadAMPL,
                                  teach->TEXTspreadAREA, teach->TEXTspreadVLEN,
                                  teach->TEXTspreadDMMV, teach->TEXTspreadEXPT},
        state_);
    acquisition_ = std::make_unique<AcquisitionCommands>(
        AcquisitionControls{ui->BTNRun, ui->BTNStop, ui->BTNVideo, ui->BTNGet, ui->TABdisplay,
                            ui->CHKrecord},
        state_, *link_, *commands_, dialogs_, fileFolders_, *this, *this, *this, *this,
        *evaluation_, *spread_);
    teachAssistant_ = std::make_unique<TeachAssistant>(
        TeachAssistant::Place{teach->ROWsetName, teach->ROWautoIncrement, teach->COLUMNcorrelation,
                              teach->TABLEteach, teach->TABLEcorrelation, teach->NUMmaxvec},
        TeachAssistant::Collaborators{state_, *link_, *commands_, *teachTable_, *panel_, dialogs_,
                                      fileFolders_, *this});
    // The assistant is built after the acquisition commands, so it is handed in afterwards as an
    // observer instead of through their constructor.
    acquisition_->setCycleObserver(teachAssistant_.get());
    QObject::connect(acquisition_.get(), &AcquisitionCommands::ramTargetNeeded, this,
                     [this] { transfer_->selectTarget(TransferTarget::Ram); });
    // The page stops a loop's reconnect, so it comes after the loops.
    connection_ = std::make_unique<ConnectionPage>(
        *connection,
        ConnectionIndicators{ui->TABmain, ui->TABdisplay, ui->NUMcomPortIndicator,
                             ui->LABELcomPortIndicator, ui->STRINGipAddressIndicator},
        state_, *link_, *commands_, dialogs_, *this, *this, *this, *this, acquisition_->reconnect(),
        ConnectionPageSteps{
            [this](ConfigurationSave why) { writeConfiguration(configurationParts(), why); },
            [this] { WriteHardwareInfoFile(state_, *link_, dialogs_, fileFolders_, *this); },
            [this] { InitUserInterface(); }});
    compare_ = std::make_unique<CompareDialog>(
        this, ui->BTNCompare, state_, *commands_, *this, *this, *this, *panel_, *teachTable_,
        [this] { return chooseParameterFile(dialogs_, fileFolders_, false); });
    editUndo_ = std::make_unique<EditUndo>(*panel_, *teachTable_, state_, ui->STRINGlastCommand,
                                           ui->BTNundoReplace);
    // Unsent edits can be replaced from two sides, by the sensor commands and by the transfers.
    // Both report to the same EditUndo; a new way of replacing edits has to be hooked up here as
    // well, or it cannot be undone.
    commands_->watchReplaces(*editUndo_);
    transfer_->watchReplaces(*editUndo_);
    restartCheck_ = std::make_unique<RestartCheck>(
        state_, *link_, panel_->unsentEdits(), *linkEvents_,
        [this](const CommandOutcome& outcome) { showCommandOutcome(outcome); });
    // The check hangs on the reconnect's signal, so it runs after a loop's reconnect has found the
    // same sensor again, not after every connection.
    QObject::connect(&acquisition_->reconnect(), &LoopReconnect::sameSensorIdentified, this,
                     [this] { restartCheck_->run(); });
    // Needs the teach table, panel, evaluation and spread view, so it waits until all four exist.
    connectPanelComponents();
    desktop_ = std::make_unique<DesktopBasics>(
        DesktopControls{*this, ui->BTNmenu, ui->BTNguide, ui->CBTNOpenFile, ui->CBTNSaveFile,
                        ui->BTNRun, ui->BTNVideo, ui->BTNStop, ui->BTNSend, ui->BTNGet},
        *givenFile_);
}

// Every connection names the window as context object, so Qt drops it when the window goes. The
// handlers only forward to the public methods, which gives a link signal and a direct call from a
// component the same effect.
void MainWindow::connectLink() {
    Link* link = link_.get();
    connect(link, &Link::statusShown, this, [this](const std::string& text) { showStatus(text); });
    connect(link, &Link::connectionLogAppended, this,
            [this](const std::string& text) { appendConnectionLog(text); });
    connect(
        link, &Link::messageShown, this,
        [this](const std::string& title, const std::string& text) { showMessage(title, text); });
    connect(link, &Link::linkStateShown, this, [this](LinkState s) { showLinkState(s); });
    // The server's word waits in statusText for the next display; the history keeps it now.
    connect(link, &Link::lineEvent, this, [this](const LineEvent& event) {
        // A failed serial open is explained whichever link is selected. Any other event is noted
        // only if it came from TCP while TCP is still the selected link; one that arrives after a
        // switch to RS232 is dropped.
        if (event.kind == LineEvent::Kind::SerialNotOpened)
            explainSerialOpenFailure(event.port, event.reason);
        else if (event.line == LinkKind::Tcp && state_.linkKind == LinkKind::Tcp)
            noteLinkEvent(event.reason);
    });
}

// The panel, the teach table and the displays do not call one another for these updates; the
// window passes them on. The lambdas look the components up when a signal arrives, so all of them
// must outlast the signals.
void MainWindow::connectPanelComponents() {
    TeachTableEditor* table = teachTable_.get();
    connect(table, &TeachTableEditor::maxVectorChanged, this,
            [this] { panel_->applyVectorLimits(VectorLimitCaller::MaxVecChanged); });
    connect(table, &TeachTableEditor::rowChosen, this,
            [this](const TeachVector& row) { evaluation_->showExposureBand(row); });
    connect(table, &TeachTableEditor::storedSpectrumChosen, this,
            [this](const StoredSpectrum& stored) { evaluation_->plotStoredSpectrum(stored); });
    // This signal does not say which view is affected, so both are redrawn. The panel's signal
    // below names one drawing and brings its own mode and table.
    connect(table, &TeachTableEditor::teachVectorsChanged, this, [this] {
        evaluation_->DrawTeachVectors2D();
        evaluation_->DrawTeachVectors3D();
    });
    connect(panel_.get(), &ParameterPanel::teachVectorsToDraw, this,
            [this](TeachDrawing drawing, std::uint16_t calcMode, const TeachTable& teachTable) {
                // Any value other than ThreeD is drawn in 2D, so a new TeachDrawing value would
                // land there unless it gets a case of its own.
                if (drawing == TeachDrawing::ThreeD)
                    evaluation_->DrawTeachVectors3D(calcMode, teachTable);
                else
                    evaluation_->DrawTeachVectors2D(calcMode, teachTable);
                spread_->modeShown(calcMode);
            });
    // A mode shown or chosen while no loop runs changes which features the spread line names.
    connect(panel_.get(), &ParameterPanel::calcModeChosen, this,
            [this](std::uint16_t calcMode) { spread_->modeShown(calcMode); });
    // The return half of the split-frequency tie made in the constructor: the panel's value goes
    // to the display.
    connect(panel_.get(), &ParameterPanel::splitFrequencyShown, this,
            [this](std::uint16_t frequency) { evaluation_->showSplitFrequency(frequency); });
}

// Defaulted here and not in the header, because the unique_ptr members need the complete component
// and page types to delete them, and the header only declares those.
MainWindow::~MainWindow() = default;

// Usable only once the constructor has finished: it dereferences the connection page, the
// acquisition commands and desktop_, which is built last. The window appears twice because it
// fills two of the roles.
ConfigurationParts MainWindow::configurationParts() {
    return {
        state_, *link_, *connection_, acquisition_->reconnect(), fileFolders_, desktop_->recent(),
        *this,  *this,  dialogs_};
}

// The ranges hold until something else sets them; showOperationView, for example, changes the x
// axis of the large video graph alone. videoMax is read at the moment of the call, so a later
// change of it does not move these axes by itself.
void MainWindow::showGraphsAtFullScale() {
    for (QCustomPlot* graph :
         {overview->GRAPHVideoSmall, video->GRAPHVideo, eval3d->GRAPHvideoEval}) {
        graph->xAxis->setRange(1, 256);
        graph->yAxis->setRange(0, state_.videoMax);
    }
    for (QCustomPlot* graph :
         {overview->GRAPHSpectraSmall, spectrum->GRAPHSpectra, eval3d->GRAPHspectrumEval}) {
        graph->xAxis->setRange(0, 128);
        graph->yAxis->setRange(0, 1024);
    }
}

// The named groups must stay in the order in which DisplayWidgets declares them. Inside the braces
// the position alone decides: two graphs swapped within a list have the same type, so the code
// still compiles and the curves appear in the wrong plot.
DisplayWidgets MainWindow::displayWidgets() const {
    return {
        .indicators = {ui->NUMresultFreq,
                       ui->NUMresultExposure,
                       ui->NUMresultAmp,
                       ui->NUMresultArea,
                       ui->NUMresultVlen,
                       ui->NUMresultDmmv,
                       ui->NUMresultSigned,
                       ui->NUMresultGroup,
                       ui->NUMresultVector,
                       ui->LEDstateA,
                       ui->LEDstateB,
                       ui->TEXTsetLabel,
                       {pa1->TEXTsetName, pa2->TEXTsetName, teach->TEXTsetName}},
        .sliders = {pa2->SLIDEexposureTime, pa2->SLIDEPower, pa2->TEXTpowerValue},
        .teach = {teach->TABLEteach, teach->TABLEcorrelation, teach->NUMrow},
        .spectra = {overview->GRAPHSpectraSmall, overview->CHKspectrumAutoscale,
                    spectrum->GRAPHSpectra, spectrum->CHKautoscale, eval3d->GRAPHspectrumEval},
        .videos = {overview->GRAPHVideoSmall, overview->CHKvideoAutoscale, overview->TEXTsaturation,
                   video->GRAPHVideo, video->CHKautoscale, video->TEXTsaturation,
                   eval3d->GRAPHvideoEval},
        .eval2d = {{eval2d->GRAPHfreqAmpl, eval2d->GRAPHfreqArea, eval2d->GRAPHfreqVlen,
                    eval2d->GRAPHfreqDmmv, eval2d->GRAPHvlenAmpl, eval2d->GRAPHvlenArea,
                    eval2d->GRAPHvlenDmmv},
                   eval2d->GRAPHexposure,
                   eval2d->CHKzoom},
        .eval3d = {{eval3d->GRAPHfreqArea3d, eval3d->GRAPHfreqAmpl3d, eval3d->GRAPHfreqVlen3d,
                    eval3d->GRAPHareaAmpl3d, eval3d->GRAPHvlenAmpl3d, eval3d->GRAPHvlenArea3d,
                    eval3d->GRAPHvlenDmmv3d, eval3d->GRAPHvlenExpt3d, eval3d->GRAPHamplExpt3d,
                    eval3d->GRAPHareaExpt3d, eval3d->GRAPHdmmvExpt3d}},
    };
}

void MainWindow::addPage(QTabWidget* tabs, QWidget* page, const char* title) {
    // addTab makes the page a child of the tab control, which is why the callers can pass a bare
    // new QWidget and never delete it. The title is read as Latin-1, so other characters would
    // come out wrong.
    tabs->addTab(page, QString::fromLatin1(title));
}

// Needs a fully built window and is meant to run once: a second call would connect overlapsJudged
// again, and each judgement would then mark the overlaps twice.
void MainWindow::bindCallbacks() {
    bindRightClick(ui->TABmain->tabBar(), [this](Event e) { CC_TABmain(e); });
    connection_->bind();
    transfer_->bind();
    panel_->bind();
    teachTable_->bind();
    acquisition_->bind();
    compare_->bind();
    editUndo_->bind();
    teachAssistant_->bind(pa1->DROPcalcmode, pa1->DROPevalmode);
    connect(teachAssistant_.get(), &TeachAssistant::overlapsJudged, evaluation_.get(),
            &EvaluationDisplay::markOverlaps);
}

void MainWindow::ShowHelp(int top, int left, const std::string& text) {
    popup_->showHelp(top, left, QString::fromStdString(text));
}

// The control's own origin is mapped because its pos() counts from its direct parent, which for a
// control on a page is not the panel. The control must be a descendant of this window, as mapTo
// requires.
QRect MainWindow::boundsInPanel(const QWidget* control) const {
    return {control->mapTo(this, QPoint(0, 0)), control->size()};
}

void MainWindow::showHelpBeside(const QWidget* control, int dy, int dx, const std::string& text) {
    const QRect r = boundsInPanel(control);
    // Left plus width is used because QRect::right() is one pixel less. A control at left 100, top
    // 40 and 80 wide, with dy 5 and dx 10, gets its help at top 45, left 190.
    ShowHelp(r.top() + dy, r.left() + r.width() + dx, text);
}

void MainWindow::showMainPage(MainPage page) {
    ui->TABmain->setCurrentIndex(static_cast<int>(page));
}

MainPage MainWindow::activeMainPage() const {
    return static_cast<MainPage>(ui->TABmain->currentIndex());
}

// The loop is set idle, the reconnect cancelled and the link told to quit before the configuration
// is written, so the saving comes after the session's activity has been told to stop. The COM
// queues are flushed only when RS232 is the selected link and its port is open. Events other than
// Close do nothing.
void MainWindow::CC_PANEL(Event event) {
    if (event != Event::Close) return;
    state_.loopState = kLoopIdle;
    acquisition_->reconnect().cancel();
    link_->requestQuit();
    writeConfiguration(configurationParts());
    if (state_.linkKind == LinkKind::Rs232 && state_.comOpenResult > 0) link_->FlushComQueues();
    QCoreApplication::quit();
}

void MainWindow::CC_TABmain(Event event) {
    if (event == Event::RightClick) dialogs_.message("INFO!", "TabInfoMain");
}

void MainWindow::restoreDefaultPlacement() {
    // Leaves the maximised or minimised state first, so that the new size applies to the ordinary
    // window.
    showNormal();
    resize(kDefaultWidth, kDefaultHeight);
    fitOntoScreen(*this);
    // Without a screen the window keeps its position. The frame is measured after the resizing and
    // includes the title bar, and move() also places the frame: a 964 by 680 frame on a 1920 by
    // 1040 available area at the origin goes to left 478, top 180.
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::closeAtOnce() {
    // Set before the question is rejected, because closeEvent reads it as soon as the question
    // returns. With no question up, the close() below starts a closeEvent that skips asking.
    closeAtOnce_ = true;
    // Qt ignores a close while the window is already closing, as it is while the close box's
    // question is up: that question is dropped, and the close it belongs to goes on.
    if (auto* question = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        question->reject();
    close();
}

// Three ways lead through here. An ordinary close asks first, and a refusal leaves the window open
// with nothing changed. After closeAtOnce no question is asked, and a refusal caused by it is
// overruled. A close event that comes while closing_ is set is simply accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!closing_ && !closeAtOnce_) {
        // The question runs its own event loop, so closing_ and closeAtOnce_ can change before it
        // returns; that is why both are tested a second time below.
        const bool close =
            mayCloseWithUnsentEdits(state_, panel_->unsentEdits().current(), dialogs_,
                                    {panel_->values(), teachTable_->cells()});
        // A signal that arrived while the question was up has closed the window meanwhile.
        if (!close && !closing_ && !closeAtOnce_) {
            event->ignore();
            return;
        }
    }
    if (!closing_) {
        // Set before CC_PANEL runs, so that a further close event raised during its work is
        // accepted and does not write the configuration again.
        closing_ = true;
        CC_PANEL(Event::Close);
    }
    event->accept();
}

// A control that accepts the double-click keeps it, so only those on the background, or passed up
// by a child, arrive here. Other buttons keep Qt's own handling.
void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        restoreDefaultPlacement();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

QString MainWindow::statusLine() const {
    return ui->STRINGstatus->text();
}

void MainWindow::showStatus(const std::string& text) {
    ui->STRINGstatus->setText(QString::fromStdString(text));
    // setText leaves the cursor at the end, and a text wider than the field would then show its
    // tail; moving it to the start keeps the beginning in view.
    ui->STRINGstatus->setCursorPosition(0);
}

void MainWindow::appendConnectionLog(const std::string& text) {
    QPlainTextEdit* log = connection->TEXTBOXconnectionLog;
    // The user may have clicked or selected text in the log, and insertPlainText writes at the
    // cursor and replaces a selection. Going to the end first prevents both. appendPlainText would
    // not do, as it starts a new paragraph each time, while here "COM" followed by "3" has to give
    // "COM3" on one line.
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(QString::fromStdString(text));
    log->moveCursor(QTextCursor::End);
    log->ensureCursorVisible();
}

void MainWindow::showMessage(const std::string& title, const std::string& text) {
    dialogs_.message(title, text);
}

// Qt stacks override cursors, so each true needs its own false: on, on, off leaves a depth of 1
// and the wait cursor still showing. A false at depth 0 is ignored, so it cannot remove an
// override cursor that was set elsewhere.
void MainWindow::setBusyCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void MainWindow::setMessageColour(const QColor& colour) {
    for (QWidget* w : {static_cast<QWidget*>(connection->TEXTBOXconnectionLog),
                       static_cast<QWidget*>(ui->STRINGstatus)}) {
        // Works on a copy of each widget's own palette, so that only the text colour changes and
        // the other colours stay.
        QPalette colours = w->palette();
        colours.setColor(QPalette::Text, colour);
        w->setPalette(colours);
    }
}

// The colour is set on every call, so a success after a failure turns the line black again. The
// tooltip holds the full text for when the field is too narrow for it.
void MainWindow::showCommandOutcome(const CommandOutcome& outcome) {
    QLineEdit* line = ui->STRINGlastCommand;
    QPalette colours = line->palette();
    colours.setColor(QPalette::Text, outcome.failed ? QColor(0xFF, 0x00, 0x00) : QColor(Qt::black));
    line->setPalette(colours);
    line->setText(QString::fromStdString(outcome.text));
    line->setToolTip(QString::fromStdString(outcome.text));
    line->setCursorPosition(0);
}

// Lets callers that have only a command name and a yes or no use the same line; commandOutcome
// puts the text together. No outcome other than Done or Failed can be reported this way.
void MainWindow::showCommandOutcome(std::string_view command, bool ok, const std::string& text) {
    showCommandOutcome(commandOutcome(command, ok ? Outcome::Done : Outcome::Failed, text));
}

// The text is shown as given, with no command name added, and refused takes the place of failed,
// so a refusal appears in red.
void MainWindow::showNote(const std::string& text, bool refused) {
    showCommandOutcome(CommandOutcome{text, refused});
}

void MainWindow::noteLinkEvent(const std::string& text) {
    linkEvents_->add(text);
}

// Every state except Error enables these buttons again. Five of them are also switched by
// enableSensorCommands, and the two methods do not combine: the later call decides. BTNStop is not
// in this list, so an error leaves it as it was.
void MainWindow::showLinkState(LinkState linkState) {
    const bool error = linkState == LinkState::Error;
    setMessageColour(error ? QColor(0xFF, 0x00, 0x00) : QColor(Qt::black));
    for (QWidget* w : {static_cast<QWidget*>(ui->BTNSend), static_cast<QWidget*>(ui->BTNGet),
                       static_cast<QWidget*>(ui->BTNVideo),
                       static_cast<QWidget*>(connection->CBTNAcceptComSetting),
                       static_cast<QWidget*>(connection->CBTNChangeBaudRate),
                       static_cast<QWidget*>(connection->CBTNGenerateHardwareInfo)})
        w->setEnabled(!error);
}

void MainWindow::showComPort(int port) {
    setNumber(ui->NUMcomPortIndicator, port);
    const std::string device = serialDeviceName(port, link_->serialDeviceMap());
    // Until the port opens, the indicator keeps saying why it did not.
    const bool failedHere = state_.comOpenResult != 1 && openFailure_.port == port &&
                            openFailure_.reason.starts_with(device + ":");
    ui->NUMcomPortIndicator->setToolTip(
        QString::fromStdString(failedHere ? openFailure_.reason : device));
}

void MainWindow::explainSerialOpenFailure(int port, const std::string& reason) {
    // Recorded first, so that a later showComPort for the same port can put the reason back into
    // the tooltip. Only the latest failure is kept; a failure on another port replaces it.
    openFailure_ = {port, reason};
    showCommandOutcome("OPEN COM" + std::to_string(port), false, reason);
    noteLinkEvent(reason);
    ui->NUMcomPortIndicator->setToolTip(QString::fromStdString(reason));
}

// Each part of the view is optional, and a missing one leaves its controls as they are, so an
// operation fills in only what it brought back.
void MainWindow::showOperationView(const OperationView& view) {
    if (view.comPort) showComPort(*view.comPort);
    if (view.videoAxisMaximum) {
        video->GRAPHVideo->xAxis->setRange(1.0, *view.videoAxisMaximum);
        // A queued replot waits for the event loop, and several requests before then become one
        // drawing.
        video->GRAPHVideo->replot(QCustomPlot::rpQueuedReplot);
    }
    if (view.power) {
        panel_->setPowerModes(view.power->modes);
        pa2->SLIDEPower->setEnabled(!view.power->sliderDimmed);
    }
    if (view.statusToolTip)
        ui->STRINGstatus->setToolTip(QString::fromStdString(*view.statusToolTip));
    if (view.currentSet) setSliderValue(ui->BINSWpset, *view.currentSet);
    if (view.parameterSet) panel_->showParameterSet(*view.parameterSet);
    if (view.taughtRow) panel_->showTeachRow(view.taughtRow->row, view.taughtRow->vector);
    // Handled last, so the connection page is the one left in front whatever the other parts
    // changed. The accept button stays dimmed until enableSensorCommands(true) or a link state
    // other than Error enables it again.
    if (view.echoFailed) {
        showMainPage(MainPage::Connection);
        connection->CBTNAcceptComSetting->setEnabled(false);
    }
}

// Switches BTNStop and ButtonTeach too, which showLinkState leaves alone, but not
// CBTNGenerateHardwareInfo, which only showLinkState switches here. A new button that needs the
// sensor may belong in both lists.
void MainWindow::enableSensorCommands(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(ui->BTNStop), static_cast<QWidget*>(ui->BTNVideo),
                       static_cast<QWidget*>(ui->BTNSend), static_cast<QWidget*>(ui->BTNGet),
                       static_cast<QWidget*>(connection->CBTNAcceptComSetting),
                       static_cast<QWidget*>(connection->CBTNChangeBaudRate),
                       static_cast<QWidget*>(teach->ButtonTeach)})
        w->setEnabled(enabled);
}

}  // namespace kavrel
