/*
 * Applies layouts decided elsewhere to the display's tabs, graphs and result indicators. The
 * constructor looks the graphs, placeholders and indicators up by name once, and the two show
 * methods then work on the stored pointers. An optional part that a layout leaves out keeps its
 * widgets as they are, so the outcome can depend on the layout shown before.
 */
#include "window/panel/mode_layout_view.h"

#include <QGridLayout>
#include <QTabWidget>
#include <array>

#include "core/acquisition/display_pages.h"
#include "window/panel/panel_control_table.h"
#include "window/panel/teach_table_editor.h"

namespace kavrel {

namespace {

constexpr std::array<const char*, kGraph2DCount> kGraphs2D = {
    "GRAPHfreqAmpl", "GRAPHfreqArea", "GRAPHfreqVlen", "GRAPHfreqDmmv",
    "GRAPHvlenAmpl", "GRAPHvlenArea", "GRAPHvlenDmmv"};
// The order must match Graph3D and the layout's visibility flags: Graph3D::VlenAmpl has to be 4,
// the index of "GRAPHvlenAmpl3d". A swapped pair would show the wrong graph without any error.
constexpr std::array<const char*, kGraph3DCount> kGraphs3D = {
    "GRAPHfreqArea3d", "GRAPHfreqAmpl3d", "GRAPHfreqVlen3d", "GRAPHareaAmpl3d",
    "GRAPHvlenAmpl3d", "GRAPHvlenArea3d", "GRAPHvlenDmmv3d", "GRAPHvlenExpt3d",
    "GRAPHamplExpt3d", "GRAPHareaExpt3d", "GRAPHdmmvExpt3d"};
constexpr std::array<const char*, 3> kPlaceholders = {"DECORplace1", "DECORplace2", "DECORplace3"};
constexpr std::array<const char*, 6> kSpectrumIndicators = {"NUMresultFreq", "LABELresultFreq",
                                                            "NUMresultAmp",  "LABELresultAmp",
                                                            "NUMresultArea", "LABELresultArea"};

// The grid layout (possibly nested) that holds `widget`, or nullptr.
QGridLayout* gridHolding(QLayout* layout, QWidget* widget) {
    // Items that hold a widget or a spacer have no layout, so the recursion ends here for them.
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
    // The cell is used only when one grid holds both widgets. Otherwise the rectangle is copied,
    // which is relative to the parent, so both need the same parent to line up.
    if (grid && grid->indexOf(graph) >= 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid->getItemPosition(grid->indexOf(placeholder), &row, &column, &rowSpan, &columnSpan);
        // Taken out first, or the grid would list the graph twice. The placeholder stays in its
        // cell, so its position can be read again for a later move.
        grid->removeWidget(graph);
        grid->addWidget(graph, row, column, rowSpan, columnSpan);
    } else {
        graph->setGeometry(placeholder->geometry());
    }
    // Graph and placeholder now overlap, and the graph has to be the one in front.
    graph->raise();
}

template <std::size_t N>
void findAll(QWidget& root, const std::array<const char*, N>& names,
             std::array<QWidget*, N>& found) {
    for (std::size_t i = 0; i < N; ++i) found[i] = requireNamedWidget(root, names[i]);
}

}  // namespace

ModeLayoutView::ModeLayoutView(QWidget& root, QTabWidget* display, QWidget* exposureGraph,
                               TeachTableEditor& teachTable)
    : display_(display), exposureGraph_(exposureGraph), teachTable_(teachTable) {
    findAll(root, kGraphs2D, graphs2D_);
    findAll(root, kGraphs3D, graphs3D_);
    findAll(root, kPlaceholders, placeholders_);
    findAll(root, kSpectrumIndicators, spectrumIndicators_);
    spectrumEval_ = requireNamedWidget(root, "GRAPHspectrumEval");
    videoEval_ = requireNamedWidget(root, "GRAPHvideoEval");
    spectraSmall_ = requireNamedWidget(root, "GRAPHSpectraSmall");
    spectra_ = requireNamedWidget(root, "GRAPHSpectra");
}

void ModeLayoutView::showColumnLayout(const ColumnLayout& layout) {
    teachTable_.showDimmedCells(layout);
    // The first test asks whether the layout says anything about the graph, the dereference what
    // it says: a present false disables it, a missing value leaves it alone.
    if (layout.exposureGraphEnabled) exposureGraph_->setEnabled(*layout.exposureGraphEnabled);
}

void ModeLayoutView::showModePages(const ModePages& pages) {
    display_->setTabVisible(kEvaluation2DPage, pages.eval2DPageVisible);
    display_->setTabVisible(kEvaluation3DPage, pages.eval3DPageVisible);
    // Follows the two calls above because hiding the current tab makes the tab widget move to
    // another one.
    display_->setCurrentIndex(static_cast<int>(pages.selected));

    if (pages.graphs2D)
        for (std::size_t i = 0; i < graphs2D_.size(); ++i)
            graphs2D_[i]->setVisible((*pages.graphs2D)[i]);

    if (pages.page3D) {
        const Page3DLayout& page = *pages.page3D;
        if (page.vlenAmplPlace != Placeholder::NotMoved) {
            // The places count from 1 and the array from 0: place 2 gives index 1, "DECORplace2".
            // NotMoved has to be ruled out first, as it has no placeholder.
            const auto place = static_cast<std::size_t>(page.vlenAmplPlace) - 1;
            placeOn(graphs3D_[static_cast<std::size_t>(Graph3D::VlenAmpl)], placeholders_[place]);
        }
        for (std::size_t i = 0; i < graphs3D_.size(); ++i)
            graphs3D_[i]->setVisible(page.visible[i]);
        spectrumEval_->setVisible(page.spectrumEvalVisible);
        spectrumEval_->setEnabled(page.spectrumEvalEnabled);
        videoEval_->setVisible(page.videoEvalVisible);
    }

    // From here on nothing is optional: these settings are applied on every call, even when the 2D
    // and 3D parts are absent.
    spectraSmall_->setEnabled(pages.spectrumGraphsEnabled);
    spectra_->setEnabled(pages.spectrumGraphsEnabled);
    for (QWidget* indicator : spectrumIndicators_)
        indicator->setVisible(pages.resultIndicatorsVisible);
    display_->setTabVisible(kOverviewPage, pages.spectrumPagesVisible);
    display_->setTabVisible(kSpectrumPage, pages.spectrumPagesVisible);
}

}  // namespace kavrel
