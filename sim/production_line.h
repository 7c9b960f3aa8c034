#pragma once

#include <optional>

namespace kavrel::sim {

struct LineSettings {
    int surfaces = 4;           // how many of the built-in surfaces pass, in order
    double dwellSeconds = 3.0;  // how long each part rests under the sensor; 0 holds the first
    double changeOverSeconds = 0.4;
};

// What the sensor sees at one moment: one part at rest, or, during a change-over, the next part
// coming in from the left up to `edge` (a fraction of the line) while the last one leaves.
struct LineView {
    int surface = 0;   // index into the built-in surfaces
    int incoming = 0;  // the next part, during a change-over
    double edge = 0.0;
    bool changingOver() const { return edge > 0.0; }
};

// The conveyor: the surfaces pass in turn, each resting for the dwell time, then a change-over
// moves the next part in. A held surface stays under the sensor until the sequence resumes,
// which it does from that surface. Time counts in seconds from the line's start.
class ProductionLine {
  public:
    explicit ProductionLine(LineSettings settings);

    LineView at(double seconds) const;
    // Holds `surface` (an index into the built-in surfaces) under the sensor.
    void hold(int surface);
    // The sequence goes on from the held surface, its dwell starting at `seconds`.
    void resume(double seconds);
    std::optional<int> held() const { return held_; }
    int surfaces() const { return settings_.surfaces; }

  private:
    LineSettings settings_;
    std::optional<int> held_;
    double origin_ = 0.0;  // when the first surface's dwell began
};

}  // namespace kavrel::sim
