/*
 * Turns a calculation mode into a description of the display pages, graphs and spectrum controls
 * to show, which the caller applies. showModePages starts from the 2D defaults of ModePages, looks
 * the mode up in two switch tables and moves to the 3D page if the second has an entry. No mode
 * has an entry in both tables.
 */
#include "core/config/mode_pages.h"

#include <initializer_list>

namespace kavrel {
namespace {

std::array<bool, kGraph2DCount> only(Graph2D graph) {
    std::array<bool, kGraph2DCount> visible{};
    visible[static_cast<std::size_t>(graph)] = true;
    return visible;
}

// The spectrum and video evaluation graphs exclude each other, so one flag sets both; of the modes
// below only 16 asks for video.
Page3DLayout page3D(std::initializer_list<Graph3D> graphs, Placeholder place, bool videoEval) {
    Page3DLayout layout;
    for (const Graph3D graph : graphs) layout.visible[static_cast<std::size_t>(graph)] = true;
    layout.vlenAmplPlace = place;
    layout.spectrumEvalVisible = !videoEval;
    layout.videoEvalVisible = videoEval;
    return layout;
}

// Modes outside 5..10 give an empty optional, which means "leave the graphs alone" and not "hide
// them all".
std::optional<std::array<bool, kGraph2DCount>> graphs2DFor(std::uint16_t calcMode) {
    switch (calcMode) {
        case 5:
            return only(Graph2D::FreqAmpl);
        case 6:
            return only(Graph2D::FreqArea);
        case 7:
            return only(Graph2D::FreqVlen);
        case 8:
            return only(Graph2D::VlenAmpl);
        case 9:
            return only(Graph2D::VlenArea);
        case 10:
            return only(Graph2D::VlenDmmv);
        default:
            return std::nullopt;
    }
}

std::optional<Page3DLayout> page3DFor(std::uint16_t calcMode) {
    using enum Graph3D;
    switch (calcMode) {
        case 11:
            return page3D({FreqArea, FreqAmpl, AreaAmpl}, Placeholder::NotMoved, false);
        case 12:
            return page3D({FreqVlen, FreqAmpl, VlenAmpl}, Placeholder::First, false);
        case 13:
            return page3D({VlenAmpl, VlenExpt, AmplExpt}, Placeholder::Third, false);
        case 14:
            return page3D({VlenArea, VlenExpt, AreaExpt}, Placeholder::NotMoved, false);
        case 15:
            return page3D({VlenArea, VlenAmpl, AreaAmpl}, Placeholder::Second, false);
        case 16:
            return page3D({VlenDmmv, VlenExpt, DmmvExpt}, Placeholder::Second, true);
        default:
            return std::nullopt;
    }
}

}  // namespace

ModePages showModePages(std::uint16_t calcMode) {
    ModePages pages;
    pages.graphs2D = graphs2DFor(calcMode);
    pages.page3D = page3DFor(calcMode);
    // A 3D layout overrides the page defaults; mode 12 selects Eval3D, while modes 3 and 7 stay on
    // Eval2D.
    if (pages.page3D) {
        pages.eval2DPageVisible = false;
        pages.eval3DPageVisible = true;
        pages.selected = DisplayPage::Eval3D;
    }
    // Decided apart from the 2D or 3D choice, so it can hide the spectrum pages in either case.
    const bool spectrumFree = isSpectrumFreeMode(calcMode);
    pages.spectrumGraphsEnabled = !spectrumFree;
    pages.resultIndicatorsVisible = !spectrumFree;
    pages.spectrumPagesVisible = !spectrumFree;
    return pages;
}

}  // namespace kavrel
