/*
 * These tests pin the sensor's parameter data: the bytes a record takes on the wire, the defaults,
 * the repair of out-of-range fields, and the texts, colours and unit conversions derived from
 * them. Records pass through bytesOf, recordFromBytes and copyFromBytes, so an expected byte or
 * offset here is part of the layout, and reordering fields breaks it even when the code still
 * compiles. Normalising works on a set in place, one field at a time. The tests share no state and
 * can run in any order.
 */
#include "core/config/parameter_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/config/byte_view.h"
#include "core/config/mode_texts.h"
#include "core/config/row_colour.h"
#include "core/config/units.h"
#include "core/protocol/hardware_record.h"

namespace kavrel {
namespace {

TEST(ParameterSet, DefaultByteImage) {
    const ParameterSet p;
    const auto bytes = bytesOf(p);
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 12);
    // Each pair is one 16-bit field, low byte first, so the first six fields read 0, 1, 0, 1, 1,
    // 3.
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 3, 0}));
    EXPECT_EQ(bytes[36], 4);  // rs232Baudrate
    EXPECT_EQ(bytes[40], 1);  // reservedFlag
}

TEST(ParameterSet, InitGivesBothSetsAndAllVectorsTheirDefaults) {
    SensorConfiguration config;
    // Spoils one field in each kind of table beforehand, so an init that skipped a set or a row
    // would leave 777 or 9 behind.
    config.paramSet(1).power = 777;
    config.teachTable(0).rows[20].group = 9;
    initParameterData(config);
    for (int set = 0; set < kSetCount; ++set) {
        EXPECT_EQ(config.paramSet(set), ParameterSet{});
        for (const TeachVector& v : config.teachTable(set).rows) {
            EXPECT_EQ(v.frequency, 32);
            EXPECT_EQ(v.amplitude, 64);
            EXPECT_EQ(v.areaRatio, 100);
            EXPECT_EQ(v.exposureTime, 10);
            EXPECT_EQ(v.tolerance, 4);
            EXPECT_EQ(v.exposureTolerance, 2);
            EXPECT_EQ(v.group, 0);
        }
    }
}

// A short block overwrites just the fields it covers. The first four bytes carry power, so 0x1234
// arrives, while spare lies further on and keeps its own 7 instead of the 0xBEEF in the full
// image.
TEST(ParameterSet, WireImageRoundTripsAndShortBlocksKeepTheRest) {
    ParameterSet sent;
    sent.power = 0x1234;
    sent.spare = 0xBEEF;
    const auto image = bytesOf(sent);
    const ParameterSet received = recordFromBytes<ParameterSet>(image);
    EXPECT_EQ(received, sent);

    ParameterSet partial;
    partial.spare = 7;
    copyFromBytes(partial, image.first(4));
    EXPECT_EQ(partial.power, 0x1234);
    EXPECT_EQ(partial.exposureTime, 1);
    EXPECT_EQ(partial.spare, 7);
}

struct NormaliseCase {
    const char* what;
    // A pointer to member lets one loop set and read a different field in each case.
    std::uint16_t ParameterSet::*field;
    std::uint16_t in;
    std::uint16_t out;
};

// Out-of-range values are treated in two ways. Some fields are clamped to the nearest limit, as
// power 1001 becomes 1000. Others fall back to a fixed value, as exposureMode 3 becomes 0 and
// corrThreshold 101 becomes 90, although 100 is still accepted. Zero is lifted where it is not
// allowed, and not always to 1: holdTime 0 becomes 100. maxMinWindow 12 stays, so that field is
// checked for its range and not for powers of two.
TEST(NormaliseParameterSet, EachRuleOnItsOwn) {
    const NormaliseCase cases[] = {
        {"digOutMode", &ParameterSet::digOutMode, 3, 2},
        {"exposureMode", &ParameterSet::exposureMode, 3, 0},
        {"evalMode", &ParameterSet::evalMode, 7, 1},
        {"calcMode", &ParameterSet::calcMode, 17, 16},
        {"videoMode", &ParameterSet::videoMode, 2, 0},
        {"corrMode", &ParameterSet::corrMode, 2, 0},
        {"corrThreshold 101", &ParameterSet::corrThreshold, 101, 90},
        {"corrThreshold 100", &ParameterSet::corrThreshold, 100, 100},
        {"extTriggerMode", &ParameterSet::extTriggerMode, 4, 0},
        {"average", &ParameterSet::average, 257, 256},
        {"maxVectorNo 0", &ParameterSet::maxVectorNo, 0, 1},
        {"maxVectorNo 22", &ParameterSet::maxVectorNo, 22, 21},
        {"spectraEvalEnd", &ParameterSet::spectraEvalEnd, 1271, 1270},
        {"spectraAreaSplit 0", &ParameterSet::spectraAreaSplit, 0, 1},
        {"spectraAreaSplit 1261", &ParameterSet::spectraAreaSplit, 1261, 1260},
        {"rs232Mode", &ParameterSet::rs232Mode, 5, 0},
        {"rs232Baudrate", &ParameterSet::rs232Baudrate, 5, 4},
        {"holdTime 0", &ParameterSet::holdTime, 0, 100},
        {"holdTime 1001", &ParameterSet::holdTime, 1001, 1000},
        {"power", &ParameterSet::power, 1001, 1000},
        {"reservedFlag", &ParameterSet::reservedFlag, 2, 1},
        {"structureGroup", &ParameterSet::structureGroup, 2, 0},
        {"maxMinWindow 0", &ParameterSet::maxMinWindow, 0, 4},
        {"maxMinWindow 12", &ParameterSet::maxMinWindow, 12, 12},
        {"maxMinWindow 129", &ParameterSet::maxMinWindow, 129, 128},
        {"spectraEvalBeg untouched", &ParameterSet::spectraEvalBeg, 65535, 65535},
        {"exposureTime untouched", &ParameterSet::exposureTime, 65535, 65535},
        {"firFilterType untouched", &ParameterSet::firFilterType, 0xFFFF, 0xFFFF},
        {"spare untouched", &ParameterSet::spare, 0xFFFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        // A fresh set for each case keeps one rule's result from leaking into the next.
        ParameterSet p;
        p.*c.field = c.in;
        normaliseParameterSet(p);
        EXPECT_EQ(p.*c.field, c.out) << c.what;
    }
}

// Each value is within its own range, so the set passes unchanged although the begin, 900, lies
// after the end, 100. Code that uses these fields can't rely on begin <= end after normalising.
TEST(NormaliseParameterSet, OrdersNoFieldsAgainstEachOther) {
    ParameterSet p;
    p.spectraEvalBeg = 900;
    p.spectraEvalEnd = 100;
    p.spectraAreaSplit = 500;
    normaliseParameterSet(p);
    EXPECT_EQ(p.spectraEvalBeg, 900);
    EXPECT_EQ(p.spectraEvalEnd, 100);
    EXPECT_EQ(p.spectraAreaSplit, 500);
}

TEST(ModeTexts, Tables) {
    EXPECT_EQ(calcModeText(0), "CALC = FREQ");
    EXPECT_EQ(calcModeText(4), "CALC = DELTA MAX-MIN VALUE");
    EXPECT_EQ(calcModeText(10), "CALC = VLEN/DMMV (2D) + EXPT");
    EXPECT_EQ(calcModeText(16), "CALC = VLEN/DMMV/EXPT (3D)");
    // A number past the last mode gives an empty text, not an error.
    EXPECT_EQ(calcModeText(17), "");
    EXPECT_EQ(evalModeText(2), "EVAL:=MIN DIST");
    EXPECT_EQ(groupText(1), "GROUP:=ON");
    EXPECT_EQ(resolutionText(0), "RES:=NORMAL");
    EXPECT_EQ(setNameText(1), "PARA-SET1");
    // The count is 256 divided by the argument, padded to two characters: 256 / 4 = 64 and 256 /
    // 32 = 8. The unsupported 12 gives an x in place of the number.
    EXPECT_EQ(sectionsText(4), "64 sections");
    EXPECT_EQ(sectionsText(32), " 8 sections");
    EXPECT_EQ(sectionsText(128), " 2 sections");
    EXPECT_EQ(sectionsText(12), " x sections");
}

TEST(RowColour, PaletteRepeatsFromRow16) {
    EXPECT_EQ(rowColour(1), 0xFF0000u);
    EXPECT_EQ(rowColour(8), 0x000080u);
    EXPECT_EQ(rowColour(15), 0x000000u);
    // Rows count from 1 and the palette has 15 entries, so row 16 takes the colour of row 1 and
    // row 21 that of row 6.
    for (int row = 16; row <= 21; ++row) EXPECT_EQ(rowColour(row), rowColour(row - 15));
}

// The field holds microseconds. The typed value is rounded, then held within 0 to 65535: 1.0006 ms
// is 1000.6 and becomes 1001, while 70 ms stops at 65535 instead of wrapping. NaN gives 0.
TEST(Units, TypedExposureComesToTheNearestFieldValueInRange) {
    struct Case {
        double typedMs;
        std::uint16_t field;
    };
    for (const Case& c :
         {Case{1.0, 1000}, Case{0.999, 999}, Case{1.0004, 1000}, Case{1.0006, 1001},
          Case{0.0004, 0}, Case{0.29, 290}, Case{65.535, 65535}, Case{65.5354, 65535},
          Case{70.0, 65535}, Case{-1.0, 0}, Case{std::nan(""), 0}}) {
        SCOPED_TRACE(c.typedMs);
        EXPECT_EQ(units::exposureFieldNearestMs(c.typedMs), c.field);
    }
}

// Unlike the nearest-value conversion, this one cuts off fractions and wraps: 0.0015 ms is 1.5 and
// gives 1, and 65.536 ms is 65536, whose low 16 bits are 0.
TEST(Units, TruncateTowardZeroAndKeepLow16Bits) {
    EXPECT_EQ(units::exposureFieldFromMs(0.0015), 1);
    EXPECT_EQ(units::exposureFieldFromMs(65.535), 65535);
    EXPECT_EQ(units::exposureFieldFromMs(65.536), 0);
    // Teach exposures count in steps of 0.01 ms. In double arithmetic 0.29 * 100 falls just below
    // 29, so a plain multiply and cast would give 28; the conversion has to yield 29 here and
    // still cut 29.9 down to 29.
    EXPECT_EQ(units::teachExposureFieldFromMs(0.29), 29);
    EXPECT_EQ(units::teachExposureFieldFromMs(0.299), 29);
    EXPECT_DOUBLE_EQ(units::exposureMsFromField(1500), 1.5);
    EXPECT_DOUBLE_EQ(units::teachExposureMsFromField(10), 0.1);
    EXPECT_EQ(units::spectrumLineFromTenthsInt(129), 12);
}

// Builds the records byte by byte, low byte first, so the offsets are checked independently of
// bytesOf. A round trip alone would not notice a field that moved.
TEST(Records, FieldOffsetsOfTheSensorRecords) {
    std::vector<std::uint8_t> hw(28, 0);
    hw[0] = 0x8B;
    hw[1] = 0x22;
    hw[2] = 0x06;  // 402059
    hw[8] = 0xD2;
    hw[9] = 0x04;  // serial 1234
    hw[10] = 215;  // firmware version
    hw[14] = 0x00;
    hw[15] = 0x01;  // 256 pixels
    hw[20] = 0x00;
    hw[21] = 0x10;  // video max 4096
    const auto rec = recordFromBytes<HardwareRecord>(hw);
    EXPECT_EQ(rec.recordId, kHardwareRecordId);
    EXPECT_EQ(rec.serialNumber, 1234);
    EXPECT_EQ(rec.firmwareVersion, 215);
    EXPECT_EQ(rec.pixelCount, 256);
    EXPECT_EQ(rec.videoMax, 4096);

    std::vector<std::uint8_t> run(90, 0);
    run[2] = 255;
    run[18] = 0xFF;
    run[19] = 0xFF;  // signed -1
    run[24] = 0xE8;
    run[25] = 0x03;  // exposure 1000 us
    run[26] = 0x9C;
    run[27] = 0xFF;  // first correlation -100
    // 0xFF9C read as a signed 16-bit number is -100.
    run[42] = 7;     // first FIR marker
    // Eight markers of two bytes start at offset 42, so the last one sits at 42 + 7 * 2 = 56.
    run[56] = 9;     // last FIR marker
    const auto r = recordFromBytes<RunResult>(run);
    EXPECT_EQ(r.matchedVector, kNoMatchedVector);
    EXPECT_EQ(r.signedResult, -1);
    EXPECT_EQ(r.exposure, 1000);
    EXPECT_EQ(r.correlations[0], -100);
    EXPECT_EQ(r.firMarkers[0], 7);
    EXPECT_EQ(r.firMarkers[7], 9);
}

}  // namespace
}  // namespace kavrel
