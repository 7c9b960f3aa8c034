#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/acquisition/display_pages.h"
#include "core/acquisition/plot_geometry.h"
#include "core/state/app_state.h"

namespace kavrel {

// The decisions of the run and video loops that need no link and no window, so the loops
// themselves stay a few lines of exchanges and drawing.

inline constexpr std::string_view kLineOkRight = "Transmission successful  ---> Line Ok!";
inline constexpr std::string_view kLineOkLeft = "Transmission successful <---  Line Ok!";
inline constexpr std::string_view kTransferStopped = "Data-Transfer Stopped!";
inline constexpr std::string_view kTimeoutRs232 = "Timeout RS232-Line!";
inline constexpr std::string_view kTimeoutTcp = "Timeout TCP-Server-error!";

// The status text of each good cycle shown alternates, so a running loop shows a moving arrow;
// the first cycle points right. One toggle per loop run.
class LineOkToggle {
  public:
    std::string_view next();

  private:
    bool right_ = true;
};

// Starts a loop: RAM becomes the transfer target (the window sets RBTRam on, RBTEeprom and
// RBTFile off and dims BTNVideo and BTNGet) and loopState says a loop runs.
void beginAcquisition(AppState& state);

// The transfers a user asked for while a loop was busy, served between two cycles.
enum class Request { Send, Get, Teach, Reset };
inline constexpr std::array<Request, 4> kRequestServiceOrder = {Request::Send, Request::Get,
                                                                Request::Teach, Request::Reset};

std::int32_t& requestFlag(AppState& state, Request request);

// Serves every raised flag (value 1) in the service order, clearing each as its transfer starts.
// serve runs the transfer with transferTarget, currentSet and currentRow as they are at that
// moment; a later flag raised while an earlier transfer waits is still served in this pass.
void serveRequests(AppState& state, const std::function<void(Request)>& serve);

// After a cycle: closing the window ends the loop as Stop does. True while the loop goes on.
bool continueAfterCycle(AppState& state);

// How a loop reports a reply that did not come in time; loopState becomes -1.
struct TimeoutReport {
    std::string_view statusText;
    // The video loop also writes the connection log, colours log and status red and brings the
    // connection page to the front.
    std::optional<std::string_view> logLine;
    std::optional<Rgb> textColour;
    bool showConnectionPage = false;
};

// The run loop names the link that failed.
TimeoutReport runTimeout(AppState& state);
// The video loop uses the RS-232 words on either link.
TimeoutReport videoTimeout(AppState& state);

// End of a loop and the Stop button: the window enables BTNVideo and BTNGet again and shows the
// returned text, if any; after a time-out its text stays. A running state becomes idle.
std::optional<std::string_view> endAcquisition(AppState& state);

// Pressing Run brings the 2D evaluation page to the front from the overview, spectrum and video
// pages; the evaluation pages stay.
int pageAfterRunPress(int activePage);

// What a video cycle draws for the active page.
enum class VideoCycleDrawing {
    Overview,              // small video and small spectrum graphs
    Spectrum,              // GRAPHSpectra
    Video,                 // GRAPHVideo
    Evaluation2D,          // current result on the 2D page
    Evaluation3DVideo,     // GRAPHvideoEval, then the current result on the 3D page
    Evaluation3DSpectrum,  // GRAPHspectrumEval, then the current result on the 3D page
};

VideoCycleDrawing videoCycleDrawing(int activePage, std::uint16_t calcMode);

}  // namespace kavrel
