/*
 * Checks which pages and graphs showModePages chooses for a calculation mode number. Each call
 * returns a fresh ModePages value, so the tests share no state. Modes 5 to 10 must select the 2D
 * page and fill graphs2D, and modes 11 to 16 must select the 3D page and fill page3D. The other
 * mode numbers tried here select the 2D page and leave both optionals empty. isSpectrumFreeMode is
 * checked separately over a range of modes.
 */
#include "core/config/mode_pages.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kavrel {
namespace {

// Turns the flag array into a set, so one comparison with the expected graphs catches a missing
// graph as well as an extra one.
std::set<Graph3D> visible3D(const Page3DLayout& page) {
    std::set<Graph3D> graphs;
    for (int g = 0; g < kGraph3DCount; ++g)
        if (page.visible[static_cast<std::size_t>(g)]) graphs.insert(static_cast<Graph3D>(g));
    return graphs;
}

TEST(ModePages, TwoDimensionalModesShowExactlyTheirGraph) {
    const std::vector<std::pair<std::uint16_t, Graph2D>> cases = {
        {5, Graph2D::FreqAmpl}, {6, Graph2D::FreqArea}, {7, Graph2D::FreqVlen},
        {8, Graph2D::VlenAmpl}, {9, Graph2D::VlenArea}, {10, Graph2D::VlenDmmv}};
    for (const auto& [mode, graph] : cases) {
        SCOPED_TRACE(mode);
        const ModePages pages = showModePages(mode);
        EXPECT_TRUE(pages.eval2DPageVisible);
        EXPECT_FALSE(pages.eval3DPageVisible);
        EXPECT_EQ(pages.selected, DisplayPage::Eval2D);
        EXPECT_FALSE(pages.page3D.has_value());
        // ASSERT leaves the test here if no graph choice was made, so the loop below does not run
        // on an empty optional.
        ASSERT_TRUE(pages.graphs2D.has_value());
        // Goes through every 2D graph, so a second visible graph fails just as a missing one does.
        for (int g = 0; g < kGraph2DCount; ++g)
            EXPECT_EQ(pages.shows(static_cast<Graph2D>(g)), static_cast<Graph2D>(g) == graph) << g;
    }
}

struct Case3D {
    std::uint16_t mode;
    std::set<Graph3D> graphs;
    Placeholder place;
    bool videoEval;
};

TEST(ModePages, ThreeDimensionalModesShowTheirGraphsAndPlaceVlenAmpl) {
    using enum Graph3D;
    const std::vector<Case3D> cases = {
        {11, {FreqArea, FreqAmpl, AreaAmpl}, Placeholder::NotMoved, false},
        {12, {FreqVlen, FreqAmpl, VlenAmpl}, Placeholder::First, false},
        {13, {VlenAmpl, VlenExpt, AmplExpt}, Placeholder::Third, false},
        {14, {VlenArea, VlenExpt, AreaExpt}, Placeholder::NotMoved, false},
        {15, {VlenArea, VlenAmpl, AreaAmpl}, Placeholder::Second, false},
        {16, {VlenDmmv, VlenExpt, DmmvExpt}, Placeholder::Second, true},
    };
    for (const Case3D& c : cases) {
        SCOPED_TRACE(c.mode);
        const ModePages pages = showModePages(c.mode);
        EXPECT_FALSE(pages.eval2DPageVisible);
        EXPECT_TRUE(pages.eval3DPageVisible);
        EXPECT_EQ(pages.selected, DisplayPage::Eval3D);
        EXPECT_FALSE(pages.graphs2D.has_value());
        // The lines below dereference page3D, so the test must end here when it is empty.
        ASSERT_TRUE(pages.page3D.has_value());
        EXPECT_EQ(visible3D(*pages.page3D), c.graphs);
        EXPECT_EQ(pages.page3D->vlenAmplPlace, c.place);
        EXPECT_EQ(pages.page3D->videoEvalVisible, c.videoEval);
        // The two evaluation panels exclude each other: mode 16 shows the video one, modes 11 to
        // 15 the spectrum one.
        EXPECT_EQ(pages.page3D->spectrumEvalVisible, !c.videoEval);
        EXPECT_TRUE(pages.page3D->spectrumEvalEnabled);
    }
}

TEST(ModePages, Mode16HidesTheSpectrumPagesAndMode15ShowsThem) {
    const ModePages sixteen = showModePages(16);
    EXPECT_FALSE(sixteen.spectrumPagesVisible);
    EXPECT_FALSE(sixteen.spectrumGraphsEnabled);
    EXPECT_FALSE(sixteen.resultIndicatorsVisible);
    const ModePages fifteen = showModePages(15);
    EXPECT_TRUE(fifteen.spectrumPagesVisible);
    EXPECT_TRUE(fifteen.spectrumGraphsEnabled);
    EXPECT_TRUE(fifteen.resultIndicatorsVisible);
}

TEST(ModePages, SingleFeatureAndUnknownModesLeaveThe2DGraphsAlone) {
    // 0 to 4 lie below the first graph mode, 5, while 17 and 200 lie above the last, 16.
    for (const std::uint16_t mode : std::initializer_list<std::uint16_t>{0, 1, 2, 3, 4, 17, 200}) {
        SCOPED_TRACE(mode);
        const ModePages pages = showModePages(mode);
        EXPECT_TRUE(pages.eval2DPageVisible);
        EXPECT_FALSE(pages.eval3DPageVisible);
        EXPECT_EQ(pages.selected, DisplayPage::Eval2D);
        // An empty optional means no decision about the graphs, which differs from a decision to
        // hide them all.
        EXPECT_FALSE(pages.graphs2D.has_value());
        EXPECT_FALSE(pages.page3D.has_value());
    }
    EXPECT_FALSE(showModePages(4).resultIndicatorsVisible);
    EXPECT_TRUE(showModePages(2).resultIndicatorsVisible);
    EXPECT_TRUE(showModePages(17).spectrumPagesVisible);
}

TEST(ModePages, OnlyProfileModesAreSpectrumFree) {
    std::set<std::uint16_t> free;
    // Collecting the hits from 0 to 39 also proves that no further mode in that range is reported.
    for (std::uint16_t mode = 0; mode < 40; ++mode)
        if (isSpectrumFreeMode(mode)) free.insert(mode);
    EXPECT_EQ(free, (std::set<std::uint16_t>{3, 4, 10, 16}));
}

}  // namespace
}  // namespace kavrel
