/*
 * Finds teach rows whose tolerance boxes share common ground and words the result for the user.
 * boxesOverlap tests one pair; findOverlaps runs it over the pairs of active rows, rowsOverlapping
 * over one row against the others.
 */
#include "core/teach/teach_overlap.h"

#include "core/acquisition/feature_spread.h"
#include "core/teach/teach_box.h"

namespace kavrel {

bool boxesOverlap(const TeachVector& a, const TeachVector& b, std::uint16_t calcMode) {
    const std::vector<Feature> features = comparedFeatures(calcMode);
    // Without this, a mode that compares nothing would skip the loop and report every pair as
    // overlapping.
    if (features.empty()) return false;
    for (const Feature f : features) {
        const FeatureBounds x = boxBounds(a, f, calcMode);
        const FeatureBounds y = boxBounds(b, f, calcMode);
        // One separated feature is enough to keep the boxes apart. Edges that touch still overlap:
        // 10..20 and 20..30 share 20.
        if (x.lo > y.hi || y.lo > x.hi) return false;
    }
    return true;
}

std::vector<RowOverlap> findOverlaps(const TeachTable& table, std::uint16_t maxVectorNo,
                                     std::uint16_t calcMode) {
    std::vector<RowOverlap> overlaps;
    const int rows = activeRows(maxVectorNo);
    for (int a = 0; a < rows; ++a)
        for (int b = a + 1; b < rows; ++b)
            if (boxesOverlap(table.rows[a], table.rows[b], calcMode))
                overlaps.push_back({a, b, comparedFeatures(calcMode)});
    return overlaps;
}

std::vector<int> rowsOverlapping(const TeachTable& table, std::uint16_t maxVectorNo,
                                 std::uint16_t calcMode, int row) {
    std::vector<int> rows;
    const int count = activeRows(maxVectorNo);
    // `row` itself may lie beyond the active rows, but it must be a valid index into the table.
    for (int other = 0; other < count; ++other)
        if (other != row && boxesOverlap(table.rows[row], table.rows[other], calcMode))
            rows.push_back(other);
    return rows;
}

std::string overlapText(const RowOverlap& overlap) {
    std::string features;
    for (const Feature f : overlap.features) {
        if (!features.empty()) features += '/';
        features += featureTitle(f);
    }
    return "rows " + std::to_string(overlap.first + 1) + " and " +
           std::to_string(overlap.second + 1) + " overlap in " + features +
           ": a part may match either";
}

}  // namespace kavrel
