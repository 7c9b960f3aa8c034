/*
 * Takes the program from start values to a shown window, and closes its links again at the end.
 * StartUp builds the window, lets InitAppState fill the shared AppState and read the
 * configuration, then opens the link that linkKind selects and has the sensor identified. The
 * outcome picks the first page, after which InitUserInterface carries the state into the controls
 * and the window is shown. Later steps read what earlier ones left in AppState, so their order
 * matters; ShutDown relies on the connection results kept there.
 */
#include "window/start_up.h"

#include <vector>

#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/twiddle_export.h"
#include "link/identification.h"
#include "link/link.h"
#include "ui_main_panel.h"
#include "ui_page_eval2d.h"
#include "ui_page_overview.h"
#include "ui_page_spectrum.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/brand_area.h"
#include "window/connection_page.h"
#include "window/files/configuration_flow.h"
#include "window/main_window.h"
#include "window/panel/mode_layout_view.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"

namespace kavrel {

namespace {

constexpr int kTwiddlePoints = 128;
// Where InitUserInterface puts the cursors of the spectrum graphs (1..10) and GRAPHexposure.
constexpr int kStartSpectrumCursors = 10;
constexpr PlotPoint kSpectrumCursorStart{1.0, 1.0};
constexpr PlotPoint kExposureCursorStart{50.0, 0.0};

// One buffer of 128 entries serves both exports: the first call is given 128 points, the second
// 64, so it must be sized for the larger.
void exportTwiddleTables(const std::string& directory) {
    std::vector<TwiddleFactor> table(kTwiddlePoints);
    ExportTwiddleTables(table, kTwiddlePoints, directory);
    ExportTwiddleTables(table, kTwiddlePoints / 2, directory);
}

}  // namespace

// Must run before a link is opened: StartUp takes linkKind, comPort and baudIndex from the state
// this leaves behind.
void InitAppState(MainWindow& window, const StartOptions& options) {
    AppState& s = window.state();
    exportTwiddleTables(options.twiddleDir);
    initParameterData(s.config);
    // The start values are AppState's own member initialisers; start-up sets the members that
    // have one again, so a state used before (a test's) starts as a fresh one.
    const AppState start;
    // The defaults go in before readConfiguration; assigned after it, they would overwrite
    // whatever the file supplies.
    s.currentSet = start.currentSet;
    s.linkKind = start.linkKind;
    s.baudIndex = start.baudIndex;
    s.comPort = start.comPort;
    s.comOpenResult = start.comOpenResult;
    s.tcpConnectResult = start.tcpConnectResult;
    s.tcpPort = options.tcpPort;
    s.rxCount = start.rxCount;
    s.lastHeader = start.lastHeader;
    s.transferTarget = start.transferTarget;
    s.teachRequest = start.teachRequest;
    s.loopState = start.loopState;
    s.currentRow = start.currentRow;
    s.videoMax = start.videoMax;
    s.hardwareType = start.hardwareType;
    s.maxVecDirect = start.maxVecDirect;
    s.maxVecBinary = start.maxVecBinary;
    s.maxVecGroup = start.maxVecGroup;
    s.teachExtents = start.teachExtents;
    s.versionText = start.versionText;
    s.buildText = start.buildText;
    s.productName = start.productName;
    window.setWindowTitle(QStringLiteral("KAVREL-Series CONTROL-PANEL"));
    window.showBrand();
    s.projectDir = options.projectDir;
    s.configPath = options.configPath;
    s.stateDir = options.stateDir;
    readConfiguration(window.configurationParts());
    // Assigned after the configuration read, so these three hold their start values whatever the
    // read did.
    s.videoXValues = start.videoXValues;
    s.sensorSpectrum = start.sensorSpectrum;
    s.spectrumPlot = start.spectrumPlot;
}

void MainWindow::InitUserInterface() {
    MainWindow& window = *this;
    const AppState& s = window.state();
    window.connectionPage().applyLinkKindVisibility(s.linkKind);
    showComPortOf(window, s.comPort);
    window.ui->STRINGipAddressIndicator->setText(QString::fromStdString(s.ipAddress));
    // A narrow indicator shows the start of the address, not its tail.
    window.ui->STRINGipAddressIndicator->setCursorPosition(0);
    window.teachTable().decorate();
    window.ui->TABmain->setTabVisible(static_cast<int>(MainPage::Hidden), false);
    // These are the widgets' own setChecked calls, not the signal-blocking helper of
    // control_values, so a box that was off emits its toggle signal here.
    window.overview->CHKspectrumAutoscale->setChecked(true);
    window.spectrum->CHKautoscale->setChecked(true);
    window.eval2d->CHKzoom->setChecked(true);
    EvaluationDisplay& display = window.evaluation();
    for (SpectrumGraph which : {SpectrumGraph::Large, SpectrumGraph::Small, SpectrumGraph::Eval}) {
        DisplayGraph& graph = display.graph(which);
        // Cursor numbers start at 1, so n runs from 1 to 10. The graph is redrawn once, after all
        // ten cursors have moved.
        for (int n = 1; n <= kStartSpectrumCursors; ++n)
            graph.cursor(n).moveTo(kSpectrumCursorStart);
        graph.redraw();
    }
    const ParameterSet& shown = s.currentParams();
    // The mode's pages, but the active display page stays where it is while the mode shows it:
    // a start with an identified sensor opens on the overview page, and a reconnect keeps the
    // page the user watches.
    const int watched = window.ui->TABdisplay->currentIndex();
    // Hiding the current tab makes Qt move to another one, which is why the index was taken
    // beforehand. A watched page that the mode hides is not selected again.
    window.modeLayout().showModePages(showModePages(shown.calcMode));
    if (window.ui->TABdisplay->isTabVisible(watched))
        window.ui->TABdisplay->setCurrentIndex(watched);
    window.modeLayout().showColumnLayout(
        applyColumnLayout(shown.calcMode, shown.evalMode, shown.maxVectorNo, shown.structureGroup));
    for (int n = 1; n <= 2; ++n) display.exposure().cursor(n).moveTo(kExposureCursorStart);
    display.exposure().redraw();
}

std::unique_ptr<MainWindow> StartUp(AppState& state, Dialogs& dialogs,
                                    const StartOptions& options) {
    auto window = std::make_unique<MainWindow>(state, dialogs);
    window->bindCallbacks();
    window->panel().buildControls();
    InitAppState(*window, options);

    Link& link = window->link();
    // Only the value 1 leads to identification. With any other result the window still opens, on
    // the connection page.
    int opened = 0;
    if (state.linkKind == LinkKind::Rs232) {
        showComPortOf(*window, state.comPort);
        state.comOpenResult = link.OpenComPort(state.comPort, state.baudIndex);
        opened = state.comOpenResult;
    } else {
        // The busy scope ends with this block, so it covers the connection attempt but not the
        // identification that follows.
        const BusyScope busy(*window);
        state.tcpConnectResult = link.ConnectTcp();
        opened = state.tcpConnectResult;
    }
    window->connectionPage().showLinkStatistics();
    bool identified = false;
    if (opened == 1) {
        const OperationResult identification = IdentifySensor(link);
        window->showOperationView(identification.view);
        identified = identification.done();
    }
    // The start page is chosen first because InitUserInterface keeps the display page it finds
    // current; in the other order it would work from the page that was current before.
    window->showStartPages(identified);
    window->InitUserInterface();
    remindUnreadConfiguration(window->configurationParts());

    window->show();
    window->activateWindow();
    window->focusStop();
    return window;
}

void MainWindow::showStartPages(bool identified) {
    if (identified) {
        showMainPage(MainPage::PA1);
        ui->TABdisplay->setCurrentIndex(0);
    } else {
        showMainPage(MainPage::Connection);
    }
}

void MainWindow::focusStop() {
    ui->BTNStop->setFocus();
}

void MainWindow::showBrand() {
    ShowBrand(ui->DECORbrand, ui->PICTlogo, state_, ourBrand());
}

// The stored results decide what is closed, not linkKind, so each link is judged by itself and a
// result of zero or below is left alone.
void ShutDown(MainWindow& window) {
    const AppState& s = window.state();
    if (s.tcpConnectResult > 0) window.link().DisconnectTcp();
    if (s.comOpenResult > 0) window.link().CloseComPort();
}

}  // namespace kavrel
