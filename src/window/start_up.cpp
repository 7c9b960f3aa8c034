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

void exportTwiddleTables(const std::string& directory) {
    std::vector<TwiddleFactor> table(kTwiddlePoints);
    ExportTwiddleTables(table, kTwiddlePoints, directory);
    ExportTwiddleTables(table, kTwiddlePoints / 2, directory);
}

void setLinkDefaults(AppState& s, std::int32_t tcpPort) {
    s.linkKind = LinkKind::Rs232;
    s.baudIndex = 4;
    s.comPort = 1;
    s.comOpenResult = 0;
    s.tcpConnectResult = 0;
    s.tcpPort = tcpPort;
    s.rxCount = 0;
    s.lastHeader = FrameHeader{kFrameStart, 1, 0, 0, 0, 0};
}

}  // namespace

void InitAppState(MainWindow& window, const StartOptions& options) {
    AppState& s = window.state();
    exportTwiddleTables(options.twiddleDir);
    initParameterData(s.config);
    s.currentSet = 0;
    setLinkDefaults(s, options.tcpPort);
    s.transferTarget = TransferTarget::Ram;
    s.teachRequest = 0;
    s.loopState = kLoopIdle;
    s.currentRow = 0;
    s.videoMax = 4096;
    s.hardwareType = 0;
    s.maxVecDirect = 5;
    s.maxVecBinary = 21;
    s.maxVecGroup = 21;
    s.teachExtents = TeachExtents{};
    s.versionText = "V2.1";
    s.buildText = "Build: V2.1.1  02/Dec/2016";
    s.productName = "KAVREL-Zezir";
    window.setWindowTitle(QStringLiteral("KAVREL-Series CONTROL-PANEL"));
    ShowBrand(window.ui->DECORbrand, window.ui->PICTlogo, s, ourBrand());
    s.projectDir = options.projectDir;
    s.configPath = options.configPath;
    s.stateDir = options.stateDir;
    readConfiguration(window.configurationParts());
    for (std::size_t i = 0; i < s.videoXValues.size(); ++i)
        s.videoXValues[i] = 4.0 * static_cast<double>(i);
    s.sensorSpectrum.fill(0);
    s.spectrumPlot.fill(0);
}

void InitUserInterface(MainWindow& window) {
    const AppState& s = window.state();
    window.connectionPage().applyLinkKindVisibility(s.linkKind);
    showComPortOf(window, s.comPort);
    window.ui->STRINGipAddressIndicator->setText(QString::fromStdString(s.ipAddress));
    // A narrow indicator shows the start of the address, not its tail.
    window.ui->STRINGipAddressIndicator->setCursorPosition(0);
    window.teachTable().decorate();
    window.ui->TABmain->setTabVisible(static_cast<int>(MainPage::Hidden), false);
    window.overview->CHKspectrumAutoscale->setChecked(true);
    window.spectrum->CHKautoscale->setChecked(true);
    window.eval2d->CHKzoom->setChecked(true);
    EvaluationDisplay& display = window.evaluation();
    for (SpectrumGraph which : {SpectrumGraph::Large, SpectrumGraph::Small, SpectrumGraph::Eval}) {
        DisplayGraph& graph = display.graph(which);
        for (int n = 1; n <= kStartSpectrumCursors; ++n)
            graph.cursor(n).moveTo(kSpectrumCursorStart);
        graph.redraw();
    }
    const ParameterSet& shown = s.currentParams();
    // The mode's pages, but the active display page stays where it is while the mode shows it:
    // a start with an identified sensor opens on the overview page, and a reconnect keeps the
    // page the user watches.
    const int watched = window.ui->TABdisplay->currentIndex();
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
    int opened = 0;
    if (state.linkKind == LinkKind::Rs232) {
        showComPortOf(*window, state.comPort);
        state.comOpenResult = link.OpenComPort(state.comPort, state.baudIndex);
        opened = state.comOpenResult;
    } else {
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
    if (identified) {
        window->showMainPage(MainPage::Pa1);
        window->ui->TABdisplay->setCurrentIndex(0);
    } else {
        window->showMainPage(MainPage::Connection);
    }
    InitUserInterface(*window);
    remindUnreadConfiguration(window->configurationParts());

    window->show();
    window->activateWindow();
    window->ui->BTNStop->setFocus();
    return window;
}

void ShutDown(MainWindow& window) {
    const AppState& s = window.state();
    if (s.tcpConnectResult > 0) window.link().DisconnectTcp();
    if (s.comOpenResult > 0) window.link().CloseComPort();
}

}  // namespace kavrel
