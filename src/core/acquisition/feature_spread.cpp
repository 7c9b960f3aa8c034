/*
 * Keeps a rolling window of recent samples for each evaluation feature and turns its minimum,
 * maximum and standard deviation into display text. A result fans out into six windows, indexed by
 * the numeric value of Feature. That same index picks the column title and the used-column flag,
 * so the order of the enum, the titles and the columns has to agree. Samples stay in the sensor's
 * own counts, and only spreadText scales EXPT.
 */
#include "core/acquisition/feature_spread.h"

#include <cstdio>

#include "core/config/column_layout.h"
#include "core/config/teach_table_rules.h"

namespace kavrel {

namespace {

std::size_t indexOf(Feature feature) {
    return static_cast<std::size_t>(feature);
}

// The result field in the unit the sensor counts it; EXPT in microseconds.
std::int64_t valueOf(const RunResult& r, Feature feature) {
    switch (feature) {
        case Feature::Freq:
            return r.freq;
        case Feature::Ampl:
            return r.ampl;
        case Feature::Area:
            return r.area;
        case Feature::Vlen:
            return r.vlen;
        case Feature::Dmmv:
            return r.dmmv;
        case Feature::Expt:
            return r.exposure;
    }
    return 0;
}

}  // namespace

const char* featureTitle(Feature feature) {
    return kTeachColumnTitles[indexOf(feature)];
}

std::array<bool, kFeatureCount> featuresUsedByMode(std::uint16_t calcMode) {
    std::array<bool, kFeatureCount> used{};
    // A mode without columns skips the loop and leaves the value-initialised array all false.
    if (const auto columns = columnsUsedByMode(calcMode))
        for (std::size_t i = 0; i < kFeatureCount; ++i) used[i] = (*columns)[i];
    return used;
}

std::string spreadText(Feature feature, const std::optional<Spread>& spread) {
    const std::string title = featureTitle(feature);
    if (!spread) return title + " -";
    char text[96];
    if (feature == Feature::Expt) {
        // Microseconds on the wire, hundredths of a millisecond in the teach column.
        std::snprintf(text, sizeof text, "%s %.2f..%.2f \u03c3%.2f", title.c_str(),
                      static_cast<double>(spread->min) / 1000.0,
                      static_cast<double>(spread->max) / 1000.0, spread->stddev / 1000.0);
    } else {
        // The casts match %lld on platforms where std::int64_t is a plain long.
        std::snprintf(text, sizeof text, "%s %lld..%lld \u03c3%.1f", title.c_str(),
                      static_cast<long long>(spread->min), static_cast<long long>(spread->max),
                      spread->stddev);
    }
    return text;
}

FeatureSpreads::FeatureSpreads()
    : spreads_{RollingSpread(kFeatureSpreadSpan), RollingSpread(kFeatureSpreadSpan),
               RollingSpread(kFeatureSpreadSpan), RollingSpread(kFeatureSpreadSpan),
               RollingSpread(kFeatureSpreadSpan), RollingSpread(kFeatureSpreadSpan)} {}

void FeatureSpreads::add(Clock::time_point at, const RunResult& result) {
    for (const Feature feature : kTeachFeatures) {
        RollingSpread& s = spreads_[indexOf(feature)];
        // Expiry happens only here, not in spread(), so once results stop arriving the last window
        // stays readable until clear().
        s.expire(at);
        s.add(at, valueOf(result, feature));
    }
}

std::optional<Spread> FeatureSpreads::spread(Feature feature) const {
    return spreads_[indexOf(feature)].spread();
}

bool FeatureSpreads::textsDue(Clock::time_point now) {
    // With texts shown at 1000 ms, a call at 1200 ms is refused and one at 1250 ms passes. A
    // refusal leaves lastTexts_ alone, so frequent polling cannot push the next text back.
    if (lastTexts_ && now - *lastTexts_ < kFeatureSpreadTextInterval) return false;
    lastTexts_ = now;
    return true;
}

void FeatureSpreads::clear() {
    for (RollingSpread& s : spreads_) s.clear();
    lastTexts_.reset();
}

}  // namespace kavrel
