#pragma once

#include <cstdint>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/run_result.h"
#include "core/acquisition/teach_bounds.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// One measurement's features in the units of the run result: FREQ in tenths of a line, EXPT in
// microseconds.
struct FeatureSample {
    std::uint16_t freq = 0;
    std::uint16_t ampl = 0;
    std::uint16_t area = 0;
    std::uint16_t vlen = 0;
    std::uint16_t dmmv = 0;
    std::uint16_t exposureUs = 0;

    friend bool operator==(const FeatureSample&, const FeatureSample&) = default;
};

FeatureSample sampleOf(const RunResult& result);

// The features a calculation mode compares, in the order of the mode's name ("CALC = VLEN/AMPL
// (2D) + EXPT": VLEN, AMPL, EXPT); none for a mode above 16.
std::vector<Feature> comparedFeatures(std::uint16_t calcMode);

// The 2D modes with "+ EXPT" (5..10) give EXPT its own tolerance, E-TOL; the 3D modes with EXPT
// hold it in the general TOL, as their teach columns say.
bool usesExposureTolerance(std::uint16_t calcMode);

// A teach vector's tolerance box in one feature, exactly as the evaluation pages draw it (FREQ in
// spectrum lines, EXPT in milliseconds in the 2D modes and in hundredths of a millisecond in the
// 3D modes), and a sample's value and the taught value on the same axis. The sensor recognises a
// part as a row when the part's features lie inside the row's box in every compared feature.
FeatureBounds boxBounds(const TeachVector& vector, Feature feature, std::uint16_t calcMode);
double sampleValue(const FeatureSample& sample, Feature feature, std::uint16_t calcMode);
double taughtValue(const TeachVector& vector, Feature feature, std::uint16_t calcMode);

// Inside the box in every feature the mode compares; the edges belong to the box.
bool insideBox(const FeatureSample& sample, const TeachVector& vector, std::uint16_t calcMode);

// How far a sample lies from the taught vector, in tolerances: each feature's deviation divided
// by its box's half width (at least one unit of the feature), squared and summed, so features of
// different scales weigh alike.
double boxDistance(const FeatureSample& sample, const TeachVector& vector, std::uint16_t calcMode);

// The sensor's rows 1..maxVectorNo: more than 21 counts as 21, 0 as 1.
int activeRows(std::uint16_t maxVectorNo);

}  // namespace kavrel
