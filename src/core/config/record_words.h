#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/config/parameter_set.h"

namespace kavrel {

// One 16-bit word of a record: its name, where it sits, and its place among the keys of a
// parameter file (kNotInFile for the words a file does not store).
template <typename Record>
struct RecordWord {
    std::string_view name;
    std::uint16_t Record::*field;
    int filePlace;
};
inline constexpr int kNotInFile = -1;

// Every word of a ParameterSet in wire order, under its parameter-file key; the file stores 20
// of them in an order of its own ("Average" before "Ext.Trigger-Mode").
inline constexpr std::array<RecordWord<ParameterSet>, 24> kParameterWords = {{
    {"Power", &ParameterSet::power, 0},
    {"Exposure-Time", &ParameterSet::exposureTime, 1},
    {"Exposure-Mode", &ParameterSet::exposureMode, 2},
    {"Dig-Out-Mode", &ParameterSet::digOutMode, 3},
    {"Eval-Mode", &ParameterSet::evalMode, 4},
    {"Calc-Mode", &ParameterSet::calcMode, 5},
    {"Video-Mode", &ParameterSet::videoMode, 6},
    {"Corr-Mode", &ParameterSet::corrMode, 7},
    {"Corr-Threshold", &ParameterSet::corrThreshold, 8},
    {"Max-Vector-No", &ParameterSet::maxVectorNo, 9},
    {"Ext.Trigger-Mode", &ParameterSet::extTriggerMode, 11},
    {"Spectra Eval-Beg", &ParameterSet::spectraEvalBeg, 12},
    {"Spectra Eval-End", &ParameterSet::spectraEvalEnd, 13},
    {"Spectra Area-Split", &ParameterSet::spectraAreaSplit, 14},
    {"Average", &ParameterSet::average, 10},
    {"Fir-Filter-Type", &ParameterSet::firFilterType, 15},
    {"Fir-Filter-Npoint", &ParameterSet::firFilterNpoint, 16},
    {"RS-232-Mode", &ParameterSet::rs232Mode, 17},
    {"RS-232-Baudrate", &ParameterSet::rs232Baudrate, 18},
    {"Hold-Time [ms]", &ParameterSet::holdTime, 19},
    {"Reserved-Flag", &ParameterSet::reservedFlag, kNotInFile},
    {"Structure-Group", &ParameterSet::structureGroup, kNotInFile},
    {"Max-Min-Window", &ParameterSet::maxMinWindow, kNotInFile},
    {"Spare", &ParameterSet::spare, kNotInFile},
}};
static_assert(kParameterWords.size() * 2 == sizeof(ParameterSet));

// Every word of a TeachVector in wire order; the file stores six of them.
inline constexpr std::array<RecordWord<TeachVector>, 9> kTeachWords = {{
    {"Frequency at max. Amplitude", &TeachVector::frequency, 0},
    {"Amplitude", &TeachVector::amplitude, 1},
    {"Area1/(Area1+Area2)", &TeachVector::areaRatio, 2},
    {"VLEN", &TeachVector::vlen, kNotInFile},
    {"DMMV", &TeachVector::dmmv, kNotInFile},
    {"Exposure Time", &TeachVector::exposureTime, 3},
    {"Tolerance", &TeachVector::tolerance, 4},
    {"Exposure Time Tolerance", &TeachVector::exposureTolerance, 5},
    {"Group", &TeachVector::group, kNotInFile},
}};
static_assert(kTeachWords.size() * 2 == sizeof(TeachVector));

}  // namespace kavrel
