#pragma once

#include <array>

#include "core/acquisition/evaluation_features.h"

class QAbstractSlider;
class QCheckBox;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace kavrel {

// PANEL's indicators of the run result, and the set names coloured as TEXTsetLabel is.
struct ResultIndicators {
    QSpinBox* freq;            // NUMresultFreq
    QDoubleSpinBox* exposure;  // NUMresultExposure
    QSpinBox* amp;             // NUMresultAmp
    QSpinBox* area;            // NUMresultArea
    QSpinBox* vlen;            // NUMresultVlen
    QSpinBox* dmmv;            // NUMresultDmmv
    QSpinBox* signedResult;    // NUMresultSigned
    QSpinBox* group;           // NUMresultGroup
    QSpinBox* vector;          // NUMresultVector
    QLabel* lampA;             // LEDstateA
    QLabel* lampB;             // LEDstateB
    QLabel* setLabel;          // TEXTsetLabel
    // TEXTsetName of PA1, PA2 and the teach table page.
    std::array<QLabel*, 3> setNames;
};

// The controls of PA2 that follow the loop's exposure time and power.
struct FollowingSliders {
    QAbstractSlider* exposureTime;  // SLIDEexposureTime
    QAbstractSlider* power;         // SLIDEPower
    QLabel* powerValue;             // TEXTpowerValue
};

// The teach table page's tables the run result marks, and the selected row it is judged with.
struct TeachTableMarks {
    QTableWidget* table;        // TABLEteach
    QTableWidget* correlation;  // TABLEcorrelation
    QSpinBox* row;              // NUMrow
};

// The spectrum graphs in the order of SpectrumGraph, with the autoscale switches beside them.
struct SpectrumGraphs {
    QCustomPlot* small;         // GRAPHSpectraSmall, OVERVIEW
    QCheckBox* smallAutoscale;  // CHKspectrumAutoscale, OVERVIEW
    QCustomPlot* large;         // GRAPHSpectra, SPECTRUM
    QCheckBox* largeAutoscale;  // CHKautoscale, SPECTRUM
    QCustomPlot* eval;          // GRAPHspectrumEval, 3D-EVAL
};

// The video graphs in the order of VideoGraph, with the autoscale switches and the saturation
// labels beside them (the 3D page has neither).
struct VideoGraphs {
    QCustomPlot* small;         // GRAPHVideoSmall, OVERVIEW
    QCheckBox* smallAutoscale;  // CHKvideoAutoscale, OVERVIEW
    QLabel* smallSaturation;    // TEXTsaturation, OVERVIEW
    QCustomPlot* large;         // GRAPHVideo, VIDEO
    QCheckBox* largeAutoscale;  // CHKautoscale, VIDEO
    QLabel* largeSaturation;    // TEXTsaturation, VIDEO
    QCustomPlot* eval;          // GRAPHvideoEval, 3D-EVAL
};

// The 2D evaluation page.
struct ProjectionGraphs2D {
    std::array<QCustomPlot*, kProjectionCount2D> projections;  // in the order of kProjections2D
    QCustomPlot* exposure;                                     // GRAPHexposure
    QCheckBox* zoom;                                           // CHKzoom
};

// The 3D evaluation page's projections (its video and spectrum graphs are in VideoGraphs and
// SpectrumGraphs).
struct ProjectionGraphs3D {
    std::array<QCustomPlot*, kProjectionCount3D> projections;  // in the order of kProjections3D
};

// Every widget the evaluation displays draw on or read.
struct DisplayWidgets {
    ResultIndicators indicators;
    FollowingSliders sliders;
    TeachTableMarks teach;
    SpectrumGraphs spectra;
    VideoGraphs videos;
    ProjectionGraphs2D eval2d;
    ProjectionGraphs3D eval3d;
};

}  // namespace kavrel
