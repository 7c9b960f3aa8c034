#pragma once

#include <array>

#include "core/config/column_layout.h"
#include "core/config/mode_pages.h"

class QTabWidget;
class QWidget;

namespace kavrel {

class TeachTableEditor;

// Puts the mode-dependent layout on screen: the dimmed cells of the teach table with the
// exposure graph, and the display pages and graphs that fit a calculation mode. The graphs are
// found by their object names, so the display pages may be laid out freely.
class ModeLayoutView {
  public:
    // Finds every graph and indicator the layout reaches by name under `root`; throws
    // std::logic_error naming the first one missing, so a renamed graph stops the start instead
    // of a later mode change. `display` is TABdisplay, `exposureGraph` the 2D page's exposure
    // graph.
    ModeLayoutView(QWidget& root, QTabWidget* display, QWidget* exposureGraph,
                   TeachTableEditor& teachTable);

    void showColumnLayout(const ColumnLayout& layout);
    void showModePages(const ModePages& pages);

  private:
    QTabWidget* display_;
    QWidget* exposureGraph_;
    TeachTableEditor& teachTable_;
    std::array<QWidget*, kGraph2DCount> graphs2D_{};
    std::array<QWidget*, kGraph3DCount> graphs3D_{};
    std::array<QWidget*, 3> placeholders_{};
    // The FREQ, AMP and AREA indicators with their captions.
    std::array<QWidget*, 6> spectrumIndicators_{};
    QWidget* spectrumEval_ = nullptr;
    QWidget* videoEval_ = nullptr;
    QWidget* spectraSmall_ = nullptr;
    QWidget* spectra_ = nullptr;
};

}  // namespace kavrel
