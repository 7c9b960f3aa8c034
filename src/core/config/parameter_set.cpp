/*
 * Resets a configuration to its field defaults and brings the words of a parameter set into range
 * in place. Some words are cut to the nearest limit, so a calcMode of 20 becomes 16, while others
 * fall back to a fixed choice, so an exposureMode of 5 becomes 0. Words without a test here pass
 * unchanged.
 */
#include "core/config/parameter_set.h"

namespace kavrel {

void initParameterData(SensorConfiguration& config) {
    config = SensorConfiguration{};
}

void normaliseParameterSet(ParameterSet& p) {
    if (p.digOutMode > 2) p.digOutMode = 2;
    if (p.exposureMode > 2) p.exposureMode = 0;
    if (p.evalMode > 2) p.evalMode = 1;
    if (p.calcMode > 16) p.calcMode = 16;
    if (p.videoMode > 1) p.videoMode = 0;
    if (p.corrMode > 1) p.corrMode = 0;
    // The sensor's firmware falls back to 90 %, not to the maximum.
    if (p.corrThreshold > 100) p.corrThreshold = 90;
    if (p.extTriggerMode > 3) p.extTriggerMode = 0;
    if (p.average > 256) p.average = 256;
    if (p.maxVectorNo > 21) p.maxVectorNo = 21;
    // A default-constructed set holds 0 here and comes out as 1.
    if (p.maxVectorNo == 0) p.maxVectorNo = 1;
    if (p.spectraEvalEnd > 1270) p.spectraEvalEnd = 1270;
    if (p.spectraAreaSplit == 0) p.spectraAreaSplit = 1;
    if (p.spectraAreaSplit > 1260) p.spectraAreaSplit = 1260;
    if (p.rs232Mode > 4) p.rs232Mode = 0;
    if (p.rs232Baudrate > 4) p.rs232Baudrate = 4;
    if (p.holdTime > 1000) p.holdTime = 1000;
    if (p.holdTime < 100) p.holdTime = 100;
    if (p.power > 1000) p.power = 1000;
    if (p.reservedFlag > 1) p.reservedFlag = 1;
    if (p.structureGroup > 1) p.structureGroup = 0;
    if (p.maxMinWindow < 4) p.maxMinWindow = 4;
    if (p.maxMinWindow > 128) p.maxMinWindow = 128;
}

}  // namespace kavrel
