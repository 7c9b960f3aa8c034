#pragma once

#include <array>
#include <optional>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/plot_geometry.h"
#include "core/acquisition/run_result.h"
#include "core/acquisition/teach_extents.h"
#include "core/config/parameter_set.h"

namespace kavrel {

// One projection graph showing the current measurement: manual axes, the factor its x tick
// labels are multiplied by, and where cursor 1 goes.
struct ProjectionView {
    AxisRange x;
    AxisRange y;
    double xLabelScale = 1.0;
    PlotPoint cursor;

    friend bool operator==(const ProjectionView&, const ProjectionView&) = default;
};

// A taught exposure band on GRAPHexposure, with cursor 2 on the taught exposure time.
struct ExposureBand {
    PlotShape band;
    PlotPoint cursor2;

    friend bool operator==(const ExposureBand&, const ExposureBand&) = default;
};

// The 2D evaluation page showing the current result.
struct CurrentResult2D {
    std::array<ProjectionView, kProjectionCount2D> projections;  // as kProjections2D
    AxisRange exposureY;
    PlotPoint exposureCursor1;
    // Set when the result matched a row: the window clears GRAPHexposure and draws this band.
    std::optional<ExposureBand> matchedBand;
};

// The 3D evaluation page showing the current result.
struct CurrentResult3D {
    std::array<ProjectionView, kProjectionCount3D> projections;  // as kProjections3D
};

// The band of one teach vector's exposure time on GRAPHexposure, kept inside 0..50 ms; the same
// band follows the selected teach-table row.
ExposureBand taughtExposureBand(const TeachVector& vector);

// zoom: the state of CHKzoom. table: the displayed set's teach table, for the matched row's band.
CurrentResult2D planCurrentResult2D(const RunResult& result, const TeachExtents& extents, bool zoom,
                                    const TeachTable& table);

CurrentResult3D planCurrentResult3D(const RunResult& result, const TeachExtents& extents);

}  // namespace kavrel
