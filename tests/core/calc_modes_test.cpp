/*
 * Pins down which calculation modes work without a spectrum and which are drawn in 3D, then checks
 * that the choices made elsewhere follow those two groups. One table of modes drives both tests,
 * so a new mode needs its row here to be covered.
 */
#include "core/config/calc_modes.h"

#include <gtest/gtest.h>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/display_pages.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/config/parameter_rules.h"
#include "core/protocol/orders.h"
#include "core/protocol/sensor_command_rules.h"

namespace kavrel {
namespace {

// Every mode the sensor knows, and values above them as an unnormalised record may hold.
struct ModeCase {
    std::uint16_t mode;
    bool spectrumFree;
    bool threeD;
};
// Mode 16 is the only row in both groups. The values above 16 count as 3D modes that use the
// spectrum.
constexpr ModeCase kModes[] = {
    {0, false, false}, {1, false, false}, {2, false, false}, {3, true, false},   {4, true, false},
    {5, false, false}, {6, false, false}, {7, false, false}, {8, false, false},  {9, false, false},
    {10, true, false}, {11, false, true}, {12, false, true}, {13, false, true},  {14, false, true},
    {15, false, true}, {16, true, true},  {17, false, true}, {255, false, true},
};

TEST(CalcModes, SpectrumFreeAndThreeDModes) {
    for (const ModeCase& c : kModes) {
        EXPECT_EQ(isSpectrumFreeMode(c.mode), c.spectrumFree) << c.mode;
        EXPECT_EQ(isThreeDMode(c.mode), c.threeD) << c.mode;
    }
}

// The decisions that follow the two mode groups agree with them.
TEST(CalcModes, DecisionsFollowTheModeGroups) {
    for (const ModeCase& c : kModes) {
        EXPECT_EQ(VideoDataArgument(c.mode, ARG_SENSOR_SPECTRUM),
                  c.spectrumFree ? ARG_VIDEO_SIGNAL : ARG_SENSOR_SPECTRUM)
            << c.mode;
        // A 3D mode shows the spectrum even when it does not need one: mode 16 shows it, modes 3,
        // 4 and 10 do not.
        EXPECT_EQ(spectrumShown(c.mode), !c.spectrumFree || c.threeD) << c.mode;
        EXPECT_EQ(teachDrawingFor(c.mode), c.threeD ? TeachDrawing::ThreeD : TeachDrawing::TwoD)
            << c.mode;
        // The 3D evaluation page is asked only about 3D modes, and of these only mode 16 expects
        // the video drawing.
        if (c.threeD) {
            EXPECT_EQ(videoCycleDrawing(kEvaluation3DPage, c.mode),
                      c.spectrumFree ? VideoCycleDrawing::Evaluation3DVideo
                                     : VideoCycleDrawing::Evaluation3DSpectrum)
                << c.mode;
        }
    }
}

}  // namespace
}  // namespace kavrel
