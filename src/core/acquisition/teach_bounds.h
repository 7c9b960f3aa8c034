#pragma once

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/teach_extents.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// Tolerance bounds of one feature of a teach vector, in axis units.
struct FeatureBounds {
    double lo = 0.0;
    double hi = 0.0;
    // The tolerance reached below the axis origin (the lower bound was raised) while the taught
    // value itself lies on the axis: such a row can match, so it is drawn from the raised bound.
    bool reachesBelowAxis = false;

    friend bool operator==(const FeatureBounds&, const FeatureBounds&) = default;
};

// All bounds of one teach vector. A lower bound at or below 0 is raised to 1.0, so a band never
// reaches below the axis origin.
struct TeachVectorBounds {
    FeatureBounds freq;  // spectrum lines, frequency -+ tolerance, both in tenths
    FeatureBounds ampl;
    FeatureBounds area;
    FeatureBounds vlen;
    FeatureBounds dmmv;
    FeatureBounds exposure2d;  // milliseconds, with the exposure tolerance
    FeatureBounds expt3d;      // hundredths of a millisecond, with the general tolerance

    const FeatureBounds& of(Feature feature) const;
};

TeachVectorBounds teachVectorBounds(const TeachVector& vector);

// Each teach drawing starts its extents afresh; the 2D drawing leaves EXPT alone, the 3D drawing
// the 2D exposure, since each page fits only its own axes.
void resetExtents2D(TeachExtents& extents);
void resetExtents3D(TeachExtents& extents);

// Widens the extents by one vector (every feature with both bounds above 0, cut to whole units;
// the 2D exposure keeps its fraction).
void widenExtents2D(TeachExtents& extents, const TeachVectorBounds& bounds);
void widenExtents3D(TeachExtents& extents, const TeachVectorBounds& bounds);

// Keeps the extents inside the axes: FREQ up to 127, the others up to 1024, the 2D exposure up to
// 50.0 ms; minima below 1 become 0.
void limitExtents2D(TeachExtents& extents);
void limitExtents3D(TeachExtents& extents);

}  // namespace kavrel
