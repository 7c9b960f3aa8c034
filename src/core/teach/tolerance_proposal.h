#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/config/parameter_set.h"
#include "core/teach/teach_box.h"

namespace kavrel {

// The proposal holds the widest deviation seen from the taught vector plus this share of it, and
// at least kToleranceFloor units more, so a part that was steady while watched still matches
// through the noise of a longer run.
inline constexpr double kToleranceMargin = 0.2;
inline constexpr int kToleranceFloor = 2;

// How one compared feature varied while the row's part was watched, on the evaluation axis
// (FREQ in lines, EXPT in milliseconds).
struct FeatureRange {
    Feature feature = Feature::Freq;
    double lo = 0.0;
    double hi = 0.0;
};

struct ToleranceProposal {
    int row = 0;  // from 0
    std::uint16_t tolerance = 0;
    // E-TOL, in hundredths of a millisecond, in the modes that compare EXPT with it.
    std::optional<std::uint16_t> exposureTolerance;
    std::vector<FeatureRange> ranges;  // every compared feature, in the order of the mode's name
    Feature decidingFeature = Feature::Freq;  // the one that needed the widest TOL
    // Rows (from 0) whose boxes the row's box overlaps with the proposed tolerances.
    std::vector<int> overlaps;
    // When it overlaps: the largest TOL (with the proposed E-TOL) that overlaps no other row;
    // empty when even TOL 0 overlaps.
    std::optional<std::uint16_t> largestClearTolerance;
};

// What the row's tolerances should be for the samples of its part, taken from the row's taught
// vector in `table`; the other active rows are checked for overlap. Empty without samples or for
// a mode that compares nothing.
std::optional<ToleranceProposal> proposeTolerance(std::uint16_t calcMode, std::uint16_t maxVectorNo,
                                                  const TeachTable& table, int row,
                                                  std::span<const FeatureSample> samples);

// The row's vector with the proposal's tolerances.
TeachVector withProposal(TeachVector vector, const ToleranceProposal& proposal);

// "FREQ varies 1.0..6.0 lines: TOL 60", with "; EXPT varies 0.95..1.05 ms: E-TOL 0.07" where
// E-TOL applies, and what the overlap leaves ("; overlaps row 2: TOL 25 keeps them apart").
std::string proposalText(const ToleranceProposal& proposal);

}  // namespace kavrel
