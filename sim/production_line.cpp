/*
 * Works out from the time alone which surface is in view and how far the change to the next has
 * gone; only hold and resume alter its state.
 */
#include "sim/production_line.h"

#include <algorithm>
#include <cmath>

#include "sim/surfaces.h"

namespace kavrel::sim {

ProductionLine::ProductionLine(LineSettings settings) : settings_(settings) {
    const int available = static_cast<int>(builtInSurfaces().size());
    settings_.surfaces = std::clamp(settings_.surfaces, 1, available);
    // The negated comparisons also turn NaN into 0.
    if (!(settings_.dwellSeconds >= 0.0)) settings_.dwellSeconds = 0.0;
    if (!(settings_.changeOverSeconds > 0.0)) settings_.changeOverSeconds = 0.0;
}

LineView ProductionLine::at(double seconds) const {
    if (held_) return {*held_, *held_, 0.0};
    if (settings_.dwellSeconds <= 0.0 || settings_.surfaces == 1) return {};
    const double period = settings_.dwellSeconds + settings_.changeOverSeconds;
    const double t = std::max(0.0, seconds - origin_);
    // A moment on the border between two parts belongs to the later one, whatever the rounding.
    const double parts = std::floor(t / period + 1e-9);
    // With 3 surfaces, 8 s dwell and 2 s change-over, 29 s gives two full parts and 9 s into the
    // third: surface 2, next 0, half changed.
    const double intoPart = std::max(0.0, t - parts * period);
    const int surface = static_cast<int>(std::fmod(parts, settings_.surfaces));
    const int next = (surface + 1) % settings_.surfaces;
    if (intoPart < settings_.dwellSeconds) return {surface, next, 0.0};
    return {surface, next, (intoPart - settings_.dwellSeconds) / settings_.changeOverSeconds};
}

void ProductionLine::hold(int surface) {
    held_ = std::clamp(surface, 0, static_cast<int>(builtInSurfaces().size()) - 1);
}

void ProductionLine::resume(double seconds) {
    if (!held_) return;
    const double period = settings_.dwellSeconds + settings_.changeOverSeconds;
    // A surface beyond those on the line resumes the sequence at its start.
    const int from = *held_ < settings_.surfaces ? *held_ : 0;
    // Moves the origin back so that the held surface starts a fresh dwell: surface 1, period 10 s,
    // resumed at 57 s gives 47 s.
    origin_ = seconds - from * period;
    held_.reset();
}

}  // namespace kavrel::sim
