#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/config/calc_modes.h"

namespace kavrel {

// Pages of TABdisplay by index.
enum class DisplayPage : int { Overview = 0, Spectrum = 1, Video = 2, Eval2D = 3, Eval3D = 4 };

// The seven projection graphs of the 2D evaluation page, in this order.
enum class Graph2D : int { FreqAmpl, FreqArea, FreqVlen, FreqDmmv, VlenAmpl, VlenArea, VlenDmmv };
inline constexpr int kGraph2DCount = 7;

// The eleven projection graphs of the 3D evaluation page, in this order.
enum class Graph3D : int {
    FreqArea,
    FreqAmpl,
    FreqVlen,
    AreaAmpl,
    VlenAmpl,
    VlenArea,
    VlenDmmv,
    VlenExpt,
    AmplExpt,
    AreaExpt,
    DmmvExpt
};
inline constexpr int kGraph3DCount = 11;

// Where the VLEN/AMPL graph of the 3D page goes: its own place or one of the three placeholder
// frames, whose left, top, width and height it takes.
enum class Placeholder : int { NotMoved, First, Second, Third };

// The 3D evaluation page as a mode from 11 to 16 shows it.
struct Page3DLayout {
    std::array<bool, kGraph3DCount> visible{};  // index Graph3D
    // Applied before any visibility, so the graph appears in its new place.
    Placeholder vlenAmplPlace = Placeholder::NotMoved;
    bool spectrumEvalVisible = false;  // GRAPHspectrumEval
    bool spectrumEvalEnabled = true;
    bool videoEvalVisible = false;  // GRAPHvideoEval

    bool shows(Graph3D graph) const { return visible[static_cast<std::size_t>(graph)]; }
};

// What showModePages does to the display pages for one calculation mode. Empty optionals leave
// those controls as they are.
struct ModePages {
    bool eval2DPageVisible = true;
    bool eval3DPageVisible = false;
    DisplayPage selected = DisplayPage::Eval2D;
    // Modes 5..10: exactly one 2D graph; other modes leave the 2D graphs to the 2D drawing.
    std::optional<std::array<bool, kGraph2DCount>> graphs2D;
    // Modes 11..16 only.
    std::optional<Page3DLayout> page3D;
    // GRAPHSpectraSmall and GRAPHSpectra.
    bool spectrumGraphsEnabled = true;
    // NUMresultFreq, NUMresultAmp, NUMresultArea.
    bool resultIndicatorsVisible = true;
    // Overview and spectrum pages of TABdisplay.
    bool spectrumPagesVisible = true;

    bool shows(Graph2D graph) const {
        return graphs2D && (*graphs2D)[static_cast<std::size_t>(graph)];
    }
};

// The display pages, projection graphs and spectrum controls that fit a calculation mode.
// Apply in field order: pages, 2D graphs, the VLEN/AMPL placement, 3D visibilities, then the
// spectrum graphs, indicators and the two spectrum pages.
ModePages showModePages(std::uint16_t calcMode);

}  // namespace kavrel
