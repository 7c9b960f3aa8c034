/*
 * Drives the steps of the acquisition loop as plain functions on an AppState, with no sensor link
 * or window. The steps meet in that state: loopState says whether the loop is idle, running or
 * timed out, and request flags hold the transfers waiting to be served. Beginning, serving, going
 * on, timing out and ending are each tested from a state set by hand, so the tests do not depend
 * on one another. The last test covers the choice of page and drawing.
 */
#include "core/acquisition/acquisition_cycle.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrel {
namespace {

// The toggle keeps the direction between calls, so the third call returns to the first text. The
// spaces around the arrow differ between the two texts and are compared as well.
TEST(AcquisitionCycle, StatusArrowAlternatesStartingToTheRight) {
    LineOkToggle toggle;
    EXPECT_EQ(toggle.next(), "Transmission successful  ---> Line Ok!");
    EXPECT_EQ(toggle.next(), "Transmission successful <---  Line Ok!");
    EXPECT_EQ(toggle.next(), "Transmission successful  ---> Line Ok!");
}

// The target is set to Eeprom first, so that Ram can only come from the call.
TEST(AcquisitionCycle, BeginSwitchesTheTargetToRam) {
    AppState state;
    state.transferTarget = TransferTarget::Eeprom;
    beginAcquisition(state);
    EXPECT_EQ(state.transferTarget, TransferTarget::Ram);
    EXPECT_EQ(state.loopState, kLoopRunning);
}

// The flags are raised in the reverse of the expected order, so the order must come from
// serveRequests. The callback reads each flag while its request is being served, which shows that
// it was cleared before and not after.
TEST(AcquisitionCycle, RequestsAreServedInOrderAndCleared) {
    AppState state;
    state.resetRequest = 1;
    state.teachRequest = 1;
    state.getRequest = 1;
    state.sendRequest = 1;
    std::vector<Request> served;
    serveRequests(state, [&](Request r) {
        EXPECT_EQ(requestFlag(state, r), 0) << "cleared as the transfer starts";
        served.push_back(r);
    });
    EXPECT_EQ(served,
              (std::vector<Request>{Request::Send, Request::Get, Request::Teach, Request::Reset}));
    EXPECT_EQ(state.sendRequest + state.getRequest + state.teachRequest + state.resetRequest, 0);
}

// One pass goes through the requests in fixed order. Get, raised during Send, still lies ahead and
// is served in the same pass; Teach, raised again during its own transfer, lies behind and keeps
// its flag.
TEST(AcquisitionCycle, RequestsRaisedDuringATransfer) {
    AppState state;
    state.sendRequest = 1;
    state.teachRequest = 1;
    state.resetRequest = 2;  // only 1 means pending
    std::vector<Request> served;
    serveRequests(state, [&](Request r) {
        served.push_back(r);
        // Buttons pressed while the transfer waits for its reply.
        if (r == Request::Send) state.getRequest = 1;
        if (r == Request::Teach) state.teachRequest = 1;
    });
    EXPECT_EQ(served, (std::vector<Request>{Request::Send, Request::Get, Request::Teach}));
    EXPECT_EQ(state.teachRequest, 1) << "a second Teach waits for the next cycle";
    EXPECT_EQ(state.resetRequest, 2);
}

// Whenever the loop does not go on, it must end idle, even where it had timed out before the quit
// request.
TEST(AcquisitionCycle, LoopGoesOnOnlyWhileRunningAndNotClosing) {
    struct Case {
        std::int32_t loopState, quit;
        bool goesOn;
        std::int32_t after;
    };
    const Case cases[] = {
        {kLoopRunning, 0, true, kLoopRunning},
        {kLoopRunning, 1, false, kLoopIdle},
        {kLoopIdle, 0, false, kLoopIdle},
        {kLoopTimedOut, 1, false, kLoopIdle},
    };
    for (const Case& c : cases) {
        AppState state;
        state.loopState = c.loopState;
        state.quitRequest = c.quit;
        EXPECT_EQ(continueAfterCycle(state), c.goesOn);
        EXPECT_EQ(state.loopState, c.after);
    }
}

// One state runs through all three reports, so the TCP link set halfway still applies to the video
// time-out.
TEST(AcquisitionCycle, TimeoutReports) {
    AppState state;
    state.loopState = kLoopRunning;
    TimeoutReport run = runTimeout(state);
    EXPECT_EQ(run.statusText, "Timeout RS232-Line!");
    EXPECT_FALSE(run.logLine.has_value());
    EXPECT_FALSE(run.textColour.has_value());
    EXPECT_FALSE(run.showConnectionPage);
    EXPECT_EQ(state.loopState, kLoopTimedOut);

    state.linkKind = LinkKind::Tcp;
    EXPECT_EQ(runTimeout(state).statusText, "Timeout TCP-Server-error!");

    // Set back to running so that the last check shows videoTimeout itself marking the time-out.
    state.loopState = kLoopRunning;
    const TimeoutReport video = videoTimeout(state);  // RS-232 words on a TCP link too
    EXPECT_EQ(video.statusText, "Timeout RS232-Line!");
    EXPECT_EQ(video.logLine, std::optional<std::string_view>{"Timeout RS232-Line!\n"});
    EXPECT_EQ(video.textColour, std::optional<Rgb>{0xFF0000});
    EXPECT_TRUE(video.showConnectionPage);
    EXPECT_EQ(state.loopState, kLoopTimedOut);
}

TEST(AcquisitionCycle, EndKeepsTheTimeoutTextAndStopsARunningLoop) {
    struct Case {
        std::int32_t before;
        bool stoppedText;
        std::int32_t after;
    };
    const Case cases[] = {
        {kLoopRunning, true, kLoopIdle},
        {kLoopIdle, true, kLoopIdle},  // Stop with no loop running
        {kLoopTimedOut, false, kLoopTimedOut},
    };
    for (const Case& c : cases) {
        AppState state;
        state.loopState = c.before;
        const auto text = endAcquisition(state);
        // "none" stands for an empty optional, so one comparison covers both whether a text is
        // given and what it says.
        EXPECT_EQ(text.value_or("none"), c.stoppedText ? "Data-Transfer Stopped!" : "none");
        EXPECT_EQ(state.loopState, c.after) << c.before;
        EXPECT_EQ(endAcquisition(state), text) << "a second call leaves the same result";
    }
}

// A press of Run leads from pages 0 to 3 to page 3 but leaves page 4 alone. The mode decides
// between drawings on page 4, where 15 and 16 give different ones, and page 7 gets the overview.
TEST(AcquisitionCycle, PagesAndDrawings) {
    EXPECT_EQ(pageAfterRunPress(0), 3);
    EXPECT_EQ(pageAfterRunPress(2), 3);
    EXPECT_EQ(pageAfterRunPress(3), 3);
    EXPECT_EQ(pageAfterRunPress(4), 4);

    struct Case {
        int page;
        std::uint16_t mode;
        VideoCycleDrawing drawing;
    };
    const Case cases[] = {
        {0, 5, VideoCycleDrawing::Overview},
        {1, 5, VideoCycleDrawing::Spectrum},
        {2, 5, VideoCycleDrawing::Video},
        {3, 5, VideoCycleDrawing::Evaluation2D},
        {4, 16, VideoCycleDrawing::Evaluation3DVideo},
        {4, 15, VideoCycleDrawing::Evaluation3DSpectrum},
        {7, 5, VideoCycleDrawing::Overview},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(videoCycleDrawing(c.page, c.mode), c.drawing) << c.page << "/" << c.mode;
    }
}

}  // namespace
}  // namespace kavrel
