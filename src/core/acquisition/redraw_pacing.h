#pragma once

#include <chrono>
#include <cstdint>

namespace kavrel {

// One frame of a 60 Hz screen: the live display is never redrawn more often than this.
inline constexpr std::chrono::nanoseconds kScreenFrame{16'666'667};

// What decides how a cycle looks on the screen besides its data: the page in front of
// TABdisplay, the displayed set and its calculation mode. A change is drawn at once.
struct DisplayedView {
    int page = -1;
    int set = -1;
    std::uint16_t calcMode = 0;

    bool operator==(const DisplayedView&) const = default;
};

// When the latest cycle of an acquisition loop is drawn. The loops take cycles as fast as the
// sensor answers, which over TCP is far faster than anyone can see: a cycle that arrives a frame
// or more after the last redraw, or into a changed view, is drawn at once; a faster one is held
// and drawn when the frame is over, with whichever cycle is the latest by then.
class RedrawPacing {
  public:
    using Clock = std::chrono::steady_clock;

    struct Decision {
        bool drawNow = false;
        // How long a held cycle waits for its frame to end; zero when drawn at once.
        Clock::duration wait{};
    };

    explicit RedrawPacing(Clock::duration frame = kScreenFrame) : frame_(frame) {}

    // A cycle arrived at `now` for `view`. Held unless the decision says to draw it now.
    Decision cycleArrived(Clock::time_point now, const DisplayedView& view);
    // A redraw showed the latest cycle in `view` at `now`; nothing is held any more.
    void drawn(Clock::time_point now, const DisplayedView& view);
    bool holding() const { return holding_; }
    // A new loop: its first cycle is drawn at once.
    void restart();

  private:
    Clock::duration frame_;
    bool everDrawn_ = false;
    bool holding_ = false;
    Clock::time_point lastDraw_{};
    DisplayedView lastView_{};
};

}  // namespace kavrel
