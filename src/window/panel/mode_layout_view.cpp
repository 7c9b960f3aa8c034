#include "window/panel/mode_layout_view.h"

#include <QGridLayout>
#include <QTabWidget>
#include <array>

#include "core/acquisition/display_pages.h"
#include "window/panel/teach_table_editor.h"
#include "window/main_window.h"
#include "window/panel/panel_control_table.h"

namespace kavrel {

namespace {

constexpr std::array<const char*, kGraph2DCount> kGraphs2D = {
    "GRAPHfreqAmpl", "GRAPHfreqArea", "GRAPHfreqVlen", "GRAPHfreqDmmv",
    "GRAPHvlenAmpl", "GRAPHvlenArea", "GRAPHvlenDmmv"};
constexpr std::array<const char*, kGraph3DCount> kGraphs3D = {
    "GRAPHfreqArea3d", "GRAPHfreqAmpl3d", "GRAPHfreqVlen3d", "GRAPHareaAmpl3d",
    "GRAPHvlenAmpl3d", "GRAPHvlenArea3d", "GRAPHvlenDmmv3d", "GRAPHvlenExpt3d",
    "GRAPHamplExpt3d", "GRAPHareaExpt3d", "GRAPHdmmvExpt3d"};
constexpr std::array<const char*, 3> kPlaceholders = {"DECORplace1", "DECORplace2", "DECORplace3"};
// The FREQ, AMP and AREA indicators with their captions.
constexpr std::array<const char*, 6> kSpectrumIndicators = {"NUMresultFreq", "LABELresultFreq",
                                                            "NUMresultAmp",  "LABELresultAmp",
                                                            "NUMresultArea", "LABELresultArea"};

// A renamed graph or indicator stops the start with its name: the layout is first applied then.
QWidget* named(MainWindow& window, const char* name) {
    return requireNamedWidget(window, name);
}

void setVisible(MainWindow& window, const char* name, bool visible) {
    named(window, name)->setVisible(visible);
}

void setEnabled(MainWindow& window, const char* name, bool enabled) {
    named(window, name)->setEnabled(enabled);
}

// The grid layout (possibly nested) that holds `widget`, or nullptr.
QGridLayout* gridHolding(QLayout* layout, QWidget* widget) {
    if (!layout) return nullptr;
    if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && grid->indexOf(widget) >= 0)
        return grid;
    for (int i = 0; i < layout->count(); ++i)
        if (QGridLayout* inner = gridHolding(layout->itemAt(i)->layout(), widget)) return inner;
    return nullptr;
}

// The graph takes the placeholder's place: its grid cell when the page is laid out in a grid,
// otherwise its rectangle.
void placeOn(QWidget* graph, QWidget* placeholder) {
    QGridLayout* grid = gridHolding(placeholder->parentWidget()->layout(), placeholder);
    if (grid && grid->indexOf(graph) >= 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(placeholder), &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(graph);
        grid->addWidget(graph, row, column, rowSpan, columnSpan);
    } else {
        graph->setGeometry(placeholder->geometry());
    }
    graph->raise();
}

}  // namespace

void showColumnLayout(MainWindow& window, const ColumnLayout& layout) {
    window.teachTable().showDimmedCells(layout);
    if (layout.exposureGraphEnabled)
        window.eval2d.GRAPHexposure->setEnabled(*layout.exposureGraphEnabled);
}

void checkModeLayoutControls(MainWindow& window) {
    for (const char* name : kGraphs2D) named(window, name);
    for (const char* name : kGraphs3D) named(window, name);
    for (const char* name : kPlaceholders) named(window, name);
    for (const char* name : kSpectrumIndicators) named(window, name);
    for (const char* name : {"GRAPHspectrumEval", "GRAPHvideoEval", "GRAPHSpectraSmall",
                             "GRAPHSpectra"})
        named(window, name);
}

void showModePageLayout(MainWindow& window, const ModePages& pages) {
    QTabWidget* display = window.ui.TABdisplay;
    display->setTabVisible(kEvaluation2DPage, pages.eval2DPageVisible);
    display->setTabVisible(kEvaluation3DPage, pages.eval3DPageVisible);
    display->setCurrentIndex(static_cast<int>(pages.selected));

    if (pages.graphs2D)
        for (std::size_t i = 0; i < kGraphs2D.size(); ++i)
            setVisible(window, kGraphs2D[i], (*pages.graphs2D)[i]);

    if (pages.page3D) {
        const Page3DLayout& page = *pages.page3D;
        if (page.vlenAmplPlace != Placeholder::NotMoved) {
            const auto place = static_cast<std::size_t>(page.vlenAmplPlace) - 1;
            QWidget* graph = named(window, kGraphs3D[static_cast<std::size_t>(Graph3D::VlenAmpl)]);
            QWidget* placeholder = named(window, kPlaceholders[place]);
            placeOn(graph, placeholder);
        }
        for (std::size_t i = 0; i < kGraphs3D.size(); ++i)
            setVisible(window, kGraphs3D[i], page.visible[i]);
        setVisible(window, "GRAPHspectrumEval", page.spectrumEvalVisible);
        setEnabled(window, "GRAPHspectrumEval", page.spectrumEvalEnabled);
        setVisible(window, "GRAPHvideoEval", page.videoEvalVisible);
    }

    setEnabled(window, "GRAPHSpectraSmall", pages.spectrumGraphsEnabled);
    setEnabled(window, "GRAPHSpectra", pages.spectrumGraphsEnabled);
    for (const char* indicator : kSpectrumIndicators)
        setVisible(window, indicator, pages.resultIndicatorsVisible);
    display->setTabVisible(kOverviewPage, pages.spectrumPagesVisible);
    display->setTabVisible(kSpectrumPage, pages.spectrumPagesVisible);
}

}  // namespace kavrel
