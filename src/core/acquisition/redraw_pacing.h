#pragma once

#include <chrono>
#include <cstdint>

namespace kavrel {

// One frame of a 60 Hz screen: the live display is never redrawn more often than this.
inline constexpr std::chrono::nanoseconds kScreenFrame{16'666'667};

// The readouts of a cycle (the result fields, the status line's arrow, the teach table's marks)
// change at most this often: numbers that change sixty times a second cannot be read, and an
// arrow that turns sixty times a second does not look like it moves. The graphs keep the screen
// frame.
inline constexpr std::chrono::milliseconds kReadoutPeriod{100};

// What one drawing of a cycle shows: its graphs, its readouts, or both.
struct DrawParts {
    bool graphs = true;
    bool readouts = true;
};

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

// When the readouts of the latest cycle are shown: with a drawing a readout period or more after
// the last readouts, else once that period is over. The first cycle of a loop shows them at once.
class ReadoutPacing {
  public:
    using Clock = std::chrono::steady_clock;

    explicit ReadoutPacing(Clock::duration period = kReadoutPeriod) : period_(period) {}

    // Whether a drawing at `now` shows the readouts too.
    bool due(Clock::time_point now) const;
    // How long after `now` readouts held back by a drawing become due.
    Clock::duration remaining(Clock::time_point now) const;
    void shown(Clock::time_point now);
    void restart() { everShown_ = false; }

  private:
    Clock::duration period_;
    bool everShown_ = false;
    Clock::time_point lastShown_{};
};

}  // namespace kavrel
