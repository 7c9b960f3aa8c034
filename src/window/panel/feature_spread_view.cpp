/*
 * Adds each cycle's result to spreads_ and turns the spreads into label texts. cycleTaken()
 * redraws only when the texts are due, so showNow() has to follow the last cycle or its share may
 * stay unseen.
 */
#include "window/panel/feature_spread_view.h"

#include <QLabel>
#include <array>

#include "core/state/app_state.h"

namespace kavrel {

FeatureSpreadView::FeatureSpreadView(const Labels& labels, const AppState& state)
    : labels_(labels), state_(state) {}

void FeatureSpreadView::restart() {
    spreads_.clear();
    showTexts();
}

void FeatureSpreadView::cycleTaken(const RunResult& result) {
    const auto now = FeatureSpreads::Clock::now();
    spreads_.add(now, result);
    if (spreads_.textsDue(now)) showTexts();
}

void FeatureSpreadView::showNow() {
    showTexts();
}

void FeatureSpreadView::modeShown(std::uint16_t calcMode) {
    showTexts(calcMode);
}

void FeatureSpreadView::showTexts() {
    showTexts(state_.currentParams().calcMode);
}

void FeatureSpreadView::showTexts(std::uint16_t calcMode) {
    const auto used = featuresUsedByMode(calcMode);
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        // One index serves kTeachFeatures, labels_ and `used`, so all three must keep the same
        // order.
        const Feature feature = kTeachFeatures[i];
        labels_[i]->setText(QString::fromStdString(spreadText(feature, spreads_.spread(feature))));
        labels_[i]->setVisible(used[i]);
    }
}

}  // namespace kavrel
