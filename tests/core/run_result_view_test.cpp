/*
 * Checks the plan that turns one run result and its context into what the window shows: lamps,
 * colours, marked rows, indicators and slider positions. planRunResult returns a plain view value,
 * so the tests compare fields and need no window. The context carries what the result itself
 * lacks, such as the selected row, the current set, the trigger mode and the open page.
 */
#include "core/acquisition/run_result_view.h"

#include <gtest/gtest.h>

namespace kavrel {
namespace {

// Builds a result with recognisable correlations, 90 down to 86, so that blanked ones stand out.
RunResult matched(std::uint16_t row, std::uint16_t stateBits = 0) {
    RunResult r;
    r.matchedVector = row;
    r.stateBits = stateBits;
    for (std::int16_t i = 0; i < 5; ++i) r.correlations[i] = static_cast<std::int16_t>(90 - i);
    return r;
}

// Bit 0 lights lamp A and bit 1 lamp B, independently. The label turns green for the value 1
// exactly: 3 also has bit 0 set, yet its label stays black. Bit 2 has no effect on either.
TEST(RunResultView, StateBitsDriveLampsAndSetLabelColour) {
    struct Case {
        std::uint16_t stateBits;
        bool a, b;
        Rgb label;
    };
    const Case cases[] = {
        {0, false, false, 0x000000}, {1, true, false, 0x008000},  {2, false, true, 0x000000},
        {3, true, true, 0x000000},   {4, false, false, 0x000000},
    };
    for (const Case& c : cases) {
        const RunResultView v = planRunResult(matched(0, c.stateBits), {});
        EXPECT_EQ(v.lampA, c.a) << c.stateBits;
        EXPECT_EQ(v.lampB, c.b) << c.stateBits;
        EXPECT_EQ(v.setLabelColour, c.label) << c.stateBits;
    }
    // The same state bits give both answers, so it is the current set that decides whether the
    // name labels follow.
    EXPECT_FALSE(planRunResult(matched(0, 1), {.currentSet = 0}).setNameLabelsFollow);
    EXPECT_TRUE(planRunResult(matched(0, 1), {.currentSet = 1}).setNameLabelsFollow);
}

// A match marks its own row green. With no match the selected row turns bold instead, while a row
// outside the table, such as 30, marks nothing but still shows its correlations. In trigger mode 3
// a result from the other set marks nothing and its correlations are zeroed, whether it matched or
// not.
TEST(RunResultView, MatchedRowMarking) {
    struct Case {
        const char* name;
        RunResult r;
        RunResultContext context;
        std::uint16_t green, bold;
        bool correlations;
    };
    const Case cases[] = {
        {"matched row 4", matched(4), {.selectedRow = 7}, 4, kNoRow, true},
        {"none matched: NUMrow bold", matched(255), {.selectedRow = 7}, kNoRow, 7, true},
        {"row beyond the table", matched(30), {.selectedRow = 7}, kNoRow, kNoRow, true},
        {"trigger 3, other set",
         matched(4, 1),
         {.set0ExtTriggerMode = 3, .currentSet = 0},
         kNoRow,
         kNoRow,
         false},
        {"trigger 3, other set, none",
         matched(255, 0),
         {.set0ExtTriggerMode = 3, .currentSet = 1},
         kNoRow,
         kNoRow,
         false},
        {"trigger 3, this set",
         matched(4, 1),
         {.set0ExtTriggerMode = 3, .currentSet = 1},
         4,
         kNoRow,
         true},
        {"trigger 2 ignores the set", matched(4, 1), {.set0ExtTriggerMode = 2}, 4, kNoRow, true},
    };
    for (const Case& c : cases) {
        const RunResultView v = planRunResult(c.r, c.context);
        EXPECT_EQ(v.greenRow, c.green) << c.name;
        EXPECT_EQ(v.boldRow, c.bold) << c.name;
        const std::array<std::int16_t, 5> expected =
            c.correlations ? std::array<std::int16_t, 5>{90, 89, 88, 87, 86}
                           : std::array<std::int16_t, 5>{};
        EXPECT_EQ(v.correlations, expected) << c.name;
    }
}

// Row 0 is a real match, so it must not be taken for none: 255 gives white on red, 0 gives black
// on green. The indicator shows the zero-based number as it came.
TEST(RunResultView, VectorIndicatorColours) {
    const RunResultView none = planRunResult(matched(255), {});
    EXPECT_EQ(none.vectorValue, 255);
    EXPECT_EQ(none.vectorBackground, Rgb{0xFF0000});
    EXPECT_EQ(none.vectorText, Rgb{0xFFFFFF});
    const RunResultView hit = planRunResult(matched(0), {});
    EXPECT_EQ(hit.vectorValue, 0);
    EXPECT_EQ(hit.vectorBackground, Rgb{0x00FF00});
    EXPECT_EQ(hit.vectorText, Rgb{0x000000});
    EXPECT_EQ(hit.logAndStatusColour, Rgb{0x000000});
}

// Only the quantity being regulated moves its slider: mode 2 the exposure, mode 1 the power, mode
// 0 neither. The indicators take their values from the result, with the exposure turned from 12345
// us into 12.345 ms.
TEST(RunResultView, IndicatorsAndSlidersFollowTheRegulation) {
    RunResult r = matched(1);
    r.exposure = 12345;
    r.ledPower = 640;
    r.freq = 123;
    r.signedResult = -5;

    const RunResultView expose = planRunResult(r, {.exposureMode = 2});
    EXPECT_DOUBLE_EQ(expose.exposureMs, 12.345);
    EXPECT_EQ(expose.freq, 123);  // unscaled tenths
    EXPECT_EQ(expose.signedResult, -5);
    // Must be fatal, as the next line reads the optional's value.
    ASSERT_TRUE(expose.exposureSliderMs.has_value());
    EXPECT_DOUBLE_EQ(*expose.exposureSliderMs, 12.345);
    EXPECT_FALSE(expose.powerSlider.has_value());

    const RunResultView power = planRunResult(r, {.exposureMode = 1});
    EXPECT_EQ(power.powerSlider, std::optional<std::uint16_t>{640});
    EXPECT_FALSE(power.exposureSliderMs.has_value());

    const RunResultView fixed = planRunResult(r, {.exposureMode = 0});
    EXPECT_FALSE(fixed.powerSlider.has_value());
    EXPECT_FALSE(fixed.exposureSliderMs.has_value());
}

TEST(RunResultView, OnlyThe2DPageFollowsTheResult) {
    for (int page = 0; page <= 5; ++page) {
        // Page 3 is the one page that shows the current result; its neighbours are tried to catch
        // an index off by one.
        EXPECT_EQ(planRunResult(matched(0), {.pageIndex = page}).showCurrentResult2D, page == 3);
    }
}

}  // namespace
}  // namespace kavrel
