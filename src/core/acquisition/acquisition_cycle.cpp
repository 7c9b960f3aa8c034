/*
 * Holds the state changes and choices of the acquisition loops, without touching link or window. A
 * loop starts with beginAcquisition, serves the raised request flags between cycles and asks
 * continueAfterCycle whether to go on. loopState ties the steps together: a time-out marks it, and
 * endAcquisition reads that mark to decide whether a closing text is due.
 */
#include "core/acquisition/acquisition_cycle.h"

#include "core/config/calc_modes.h"

namespace kavrel {

std::string_view LineOkToggle::next() {
    const std::string_view text = right_ ? kLineOkRight : kLineOkLeft;
    right_ = !right_;
    return text;
}

void beginAcquisition(AppState& state) {
    state.transferTarget = TransferTarget::Ram;
    state.loopState = kLoopRunning;
}

std::int32_t& requestFlag(AppState& state, Request request) {
    switch (request) {
        case Request::Send:
            return state.sendRequest;
        case Request::Get:
            return state.getRequest;
        case Request::Teach:
            return state.teachRequest;
        case Request::Reset:
            return state.resetRequest;
    }
    // Reached only by a value outside the enum, as the switch covers each named request.
    return state.resetRequest;
}

void serveRequests(AppState& state, const std::function<void(Request)>& serve) {
    for (const Request request : kRequestServiceOrder) {
        // Each flag is read when its turn comes, not all at the start, so a Teach raised during a
        // Send is still seen.
        std::int32_t& flag = requestFlag(state, request);
        if (flag != 1) continue;
        // Cleared before the transfer: a button pressed again while this transfer waits for its
        // reply raises the flag anew and is served in the next cycle instead of being lost.
        flag = 0;
        serve(request);
    }
}

// quitRequest is not cleared here, so once it is 1 each further call also returns false.
bool continueAfterCycle(AppState& state) {
    if (state.quitRequest == 1) state.loopState = kLoopIdle;
    return state.loopState == kLoopRunning;
}

TimeoutReport runTimeout(AppState& state) {
    state.loopState = kLoopTimedOut;
    return {state.linkKind == LinkKind::Tcp ? kTimeoutTcp : kTimeoutRs232, std::nullopt,
            std::nullopt, false};
}

TimeoutReport videoTimeout(AppState& state) {
    state.loopState = kLoopTimedOut;
    return {kTimeoutRs232, "Timeout RS232-Line!\n", colours::kRed, true};
}

std::optional<std::string_view> endAcquisition(AppState& state) {
    // The timed-out state is left standing, so a second call also returns no text.
    if (state.loopState == kLoopTimedOut) return std::nullopt;
    state.loopState = kLoopIdle;
    return kTransferStopped;
}

int pageAfterRunPress(int activePage) {
    // Tests a range of page numbers, so renumbering the pages would change which of them switch.
    return activePage >= kOverviewPage && activePage <= kVideoPage ? kEvaluation2DPage : activePage;
}

VideoCycleDrawing videoCycleDrawing(int activePage, std::uint16_t calcMode) {
    switch (activePage) {
        case kSpectrumPage:
            return VideoCycleDrawing::Spectrum;
        case kVideoPage:
            return VideoCycleDrawing::Video;
        case kEvaluation2DPage:
            return VideoCycleDrawing::Evaluation2D;
        case kEvaluation3DPage:
            // The video variant needs both tests to hold; any other mode on the 3D page draws the
            // spectrum.
            return isThreeDMode(calcMode) && isSpectrumFreeMode(calcMode)
                       ? VideoCycleDrawing::Evaluation3DVideo
                       : VideoCycleDrawing::Evaluation3DSpectrum;
        default:
            return VideoCycleDrawing::Overview;
    }
}

}  // namespace kavrel
