#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// Two active rows whose tolerance boxes overlap in every feature the mode compares: a part whose
// features lie in the common part matches either row. Rows count from 0, first < second.
struct RowOverlap {
    int first = 0;
    int second = 0;
    std::vector<Feature> features;  // the mode's compared features, in the order of its name

    friend bool operator==(const RowOverlap&, const RowOverlap&) = default;
};

bool boxesOverlap(const TeachVector& a, const TeachVector& b, std::uint16_t calcMode);

// Every overlapping pair among rows 1..maxVectorNo, in row order.
std::vector<RowOverlap> findOverlaps(const TeachTable& table, std::uint16_t maxVectorNo,
                                     std::uint16_t calcMode);

// The rows that `row`'s box overlaps, in row order.
std::vector<int> rowsOverlapping(const TeachTable& table, std::uint16_t maxVectorNo,
                                 std::uint16_t calcMode, int row);

// "rows 2 and 4 overlap in FREQ/AMPL/EXPT: a part may match either"
std::string overlapText(const RowOverlap& overlap);

}  // namespace kavrel
