#pragma once

#include <array>
#include <cstdint>

#include "core/acquisition/feature_spread.h"

class QLabel;

namespace kavrel {

struct AppState;

// The teach page's help in choosing TOL: while a run or video loop takes cycles, each feature's
// range and standard deviation over the last two seconds, in the units of the teach table, on one
// line under the table. Only the features the displayed set's calculation mode compares are shown
// (their columns are the ones not dimmed); no mode compares more than three, so the line keeps the
// table its full height. Every cycle is counted; the texts change at most four times a second.
class FeatureSpreadView {
  public:
    // The texts of the features in the order of kTeachFeatures: TEXTspreadFREQ .. TEXTspreadEXPT
    // of the teach page. The displayed set's mode comes from `state`.
    using Labels = std::array<QLabel*, kFeatureCount>;
    FeatureSpreadView(const Labels& labels, const AppState& state);

    // A loop starts: nothing of an earlier loop counts.
    void restart();
    // A loop took a cycle with this result.
    void cycleTaken(const RunResult& result);
    // The loop ended: the texts show the spread up to its last cycle and stay.
    void showNow();
    // The shown set's mode became `calcMode` (it may not be in the records yet): the texts name
    // the features that mode compares.
    void modeShown(std::uint16_t calcMode);

  private:
    void showTexts();
    void showTexts(std::uint16_t calcMode);

    Labels labels_;
    const AppState& state_;
    FeatureSpreads spreads_;
};

}  // namespace kavrel
