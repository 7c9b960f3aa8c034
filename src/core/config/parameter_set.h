#pragma once

#include <array>
#include <cstdint>

namespace kavrel {

inline constexpr int kSetCount = 2;
inline constexpr int kTeachRows = 21;

// One configuration's parameters; the memory image is the 48-byte wire image.
struct ParameterSet {
    std::uint16_t power = 0;         // LED power level 0..1000
    std::uint16_t exposureTime = 1;  // microseconds
    std::uint16_t exposureMode = 0;  // 0 STATIC, 1 DYN-POW, 2 DYN-EXPOSE
    std::uint16_t digOutMode = 1;    // 0, 1 direct modes, 2 BINARY
    std::uint16_t evalMode = 1;      // 0 FIRST HIT, 1 BEST HIT, 2 MIN DIST
    std::uint16_t calcMode = 3;      // 0..16
    std::uint16_t videoMode = 0;     // 0 NORMAL, 1 HIGH resolution
    std::uint16_t corrMode = 0;
    std::uint16_t corrThreshold = 0;  // percent
    std::uint16_t maxVectorNo = 0;
    std::uint16_t extTriggerMode = 0;  // 3 lets the input select SET1
    std::uint16_t spectraEvalBeg = 0;  // tenths of a spectrum line
    std::uint16_t spectraEvalEnd = 0;
    std::uint16_t spectraAreaSplit = 0;
    std::uint16_t average = 1;
    std::uint16_t firFilterType = 0;  // bit 0 FREQUENCY <N>, bit 1 AMPLITUDE <N>, bit 2 SPECTRA SUM
    std::uint16_t firFilterNpoint = 0;
    std::uint16_t rs232Mode = 0;
    std::uint16_t rs232Baudrate = 4;  // 0 = 9600 .. 4 = 115200
    std::uint16_t holdTime = 0;       // milliseconds
    std::uint16_t reservedFlag = 1;   // no control; passed through
    std::uint16_t structureGroup = 0;
    std::uint16_t maxMinWindow = 0;  // pixels of the DMMV window
    std::uint16_t spare = 0;         // passed through

    friend bool operator==(const ParameterSet&, const ParameterSet&) = default;
};
static_assert(sizeof(ParameterSet) == 48);

// One taught reference vector; 18 bytes on the wire.
struct TeachVector {
    std::uint16_t frequency = 32;  // tenths of a spectrum line
    std::uint16_t amplitude = 64;
    std::uint16_t areaRatio = 100;  // 0..1023
    std::uint16_t vlen = 100;
    std::uint16_t dmmv = 100;
    std::uint16_t exposureTime = 10;  // hundredths of a millisecond
    std::uint16_t tolerance = 4;
    std::uint16_t exposureTolerance = 2;  // hundredths of a millisecond
    std::uint16_t group = 0;

    friend bool operator==(const TeachVector&, const TeachVector&) = default;
};
static_assert(sizeof(TeachVector) == 18);

// Row 1 on screen is rows[0].
struct TeachTable {
    std::array<TeachVector, kTeachRows> rows{};

    friend bool operator==(const TeachTable&, const TeachTable&) = default;
};
static_assert(sizeof(TeachTable) == 378);

// Both configurations the sensor keeps, mirrored on the PC.
struct SensorConfiguration {
    std::array<ParameterSet, kSetCount> params{};
    std::array<TeachTable, kSetCount> tables{};

    ParameterSet& paramSet(int set) { return params.at(set); }
    const ParameterSet& paramSet(int set) const { return params.at(set); }
    TeachTable& teachTable(int set) { return tables.at(set); }
    const TeachTable& teachTable(int set) const { return tables.at(set); }

    friend bool operator==(const SensorConfiguration&, const SensorConfiguration&) = default;
};

// Start-up defaults for both sets and all 42 teach vectors.
void initParameterData(SensorConfiguration& config);

// Brings a set into the ranges the sensor and the panel accept; called before a set is shown.
void normaliseParameterSet(ParameterSet& set);

}  // namespace kavrel
