#include "window/panel/feature_spread_view.h"

#include <QLabel>
#include <array>

#include "window/main_window.h"

namespace kavrel {

FeatureSpreadView::FeatureSpreadView(MainWindow& window) : window_(window) {}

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

void FeatureSpreadView::showTexts() {
    const Ui::PageTeach& page = window_.teach;
    const std::array<QLabel*, kFeatureCount> labels = {
        page.TEXTspreadFREQ, page.TEXTspreadAMPL, page.TEXTspreadAREA,
        page.TEXTspreadVLEN, page.TEXTspreadDMMV, page.TEXTspreadEXPT};
    const auto used = featuresUsedByMode(window_.state().currentParams().calcMode);
    for (std::size_t i = 0; i < kFeatureCount; ++i) {
        const Feature feature = kTeachFeatures[i];
        labels[i]->setText(QString::fromStdString(spreadText(feature, spreads_.spread(feature))));
        labels[i]->setVisible(used[i]);
    }
}

}  // namespace kavrel
