/*
 * Describes each panel control in one constant table and moves values between a ParameterSet, the
 * PanelValues the controls hold and single widgets. panelValuesFromSet and collectPanelValues
 * convert whole records in the two directions, while panelValue and setPanelValue reach one field
 * by control id. The latter two find the field through wordOf and toggleOf, with the exposure time
 * handled apart as the only double. The table's order matters, because controlSpec uses the
 * control id as its index.
 */
#include "core/config/panel_controls.h"

#include <array>
#include <cmath>

#include "core/config/units.h"
#include "core/protocol/baud_rates.h"

namespace kavrel {
namespace {

// In the ring tables the number is the value held in the parameter set and the text is only for
// display, so a label can change without touching stored data, but a number cannot.
constexpr std::array<RingItem, 3> kEvalModes = {
    {{"FIRST HIT", 0}, {"BEST HIT", 1}, {"MIN DIST", 2}}};
constexpr std::array<RingItem, 17> kCalcModes = {{
    {"FREQ", 0},
    {"AMPL", 1},
    {"AREA", 2},
    {"VLEN", 3},
    {"DELTA MAX-MIN VALUE", 4},
    {"FREQ/AMPL (2D) + EXPT", 5},
    {"FREQ/AREA (2D) + EXPT", 6},
    {"FREQ/VLEN (2D) + EXPT", 7},
    {"VLEN/AMPL (2D) + EXPT", 8},
    {"VLEN/AREA (2D) + EXPT", 9},
    {"VLEN/DMMV (2D) + EXPT", 10},
    {"FREQ/AREA/AMPL (3D)", 11},
    {"FREQ/VLEN/AMPL (3D)", 12},
    {"VLEN/AMPL/EXPT (3D)", 13},
    {"VLEN/AREA/EXPT (3D)", 14},
    {"VLEN/AREA/AMPL (3D)", 15},
    {"VLEN/DMMV/EXPT (3D)", 16},
}};
// Shared by the correlation and structure group rings.
constexpr std::array<RingItem, 2> kOffOn = {{{"OFF", 0}, {"ON", 1}}};
constexpr std::array<RingItem, 3> kOutModes = {{{"DIRECT-LO", 0}, {"DIRECT-HI", 1}, {"BINARY", 2}}};
// The value is the hold time in milliseconds and not the position in the list: the first item
// stands for 100, so code must go through ringIndex to find a position.
constexpr std::array<RingItem, 10> kHoldTimes = {{{"100", 100},
                                                  {"200", 200},
                                                  {"300", 300},
                                                  {"400", 400},
                                                  {"500", 500},
                                                  {"600", 600},
                                                  {"700", 700},
                                                  {"800", 800},
                                                  {"900", 900},
                                                  {"1000", 1000}}};
// Here too the value differs from the position: 8 is the fourth item.
constexpr std::array<RingItem, 9> kAverages = {{{"1", 1},
                                                {"2", 2},
                                                {"4", 4},
                                                {"8", 8},
                                                {"16", 16},
                                                {"32", 32},
                                                {"64", 64},
                                                {"128", 128},
                                                {"256", 256}}};
// Mode 3 is the one in which the external input IN0 chooses between SET0 and SET1; the sensor
// gives the other modes no meaning the PC side knows of.
constexpr std::array<RingItem, 4> kTriggerModes = {
    {{"MODE 0", 0}, {"MODE 1", 1}, {"MODE 2", 2}, {"MODE 3 (IN0 = SET)", 3}}};
constexpr std::array<RingItem, 6> kMaxMinWindows = {
    {{"4", 4}, {"8", 8}, {"16", 16}, {"32", 32}, {"64", 64}, {"128", 128}}};
// The start list; identification replaces it by the list of the sensor variant.
constexpr std::array<RingItem, 3> kPowerModes = {
    {{"STATIC", 0}, {"DYN-POW", 1}, {"DYN-EXPOSE", 2}}};
constexpr std::array<RingItem, 2> kVideoModes = {{{"NORMAL", 0}, {"HIGH", 1}}};
constexpr std::array<RingItem, 7> kNPoints = {
    {{"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}}};
constexpr std::array<RingItem, 5> kRs232Modes = {
    {{"MODE 0", 0}, {"MODE 1", 1}, {"MODE 2", 2}, {"MODE 3", 3}, {"MODE 4", 4}}};
// Built at compile time from kBaudRates, so the ring grows with that table. The value is the index
// of the rate, not the rate itself; changing the order of kBaudRates would therefore change the
// meaning of stored values.
constexpr auto kBaudRateItems = [] {
    std::array<RingItem, kBaudRates.size()> items{};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = {baudRateText(i), static_cast<std::uint16_t>(i)};
    return items;
}();

using enum PanelControl;
using enum PanelPage;
using enum ControlKind;

// Range, step and decimals are only fillers for a ring, whose choices come from its items. The
// span does not own them, so the item array must outlive the spec, as the constant tables above
// do.
constexpr ControlSpec ring(PanelControl id, std::string_view name, PanelPage page,
                           std::span<const RingItem> items, std::string_view unit = {}) {
    return {id, name, page, Ring, 0.0, 0.0, 1.0, 0, unit, items};
}
// For controls that move in whole steps and have no items. The exposure slider is written out in
// full in the table because it needs a step of 0.001 and three decimals.
constexpr ControlSpec number(PanelControl id, std::string_view name, PanelPage page,
                             ControlKind kind, double minimum, double maximum,
                             std::string_view unit = {}) {
    return {id, name, page, kind, minimum, maximum, 1.0, 0, unit, {}};
}

// Spectrum window fields count tenths of a line of the 128-line spectrum; the split needs room on
// both sides. The begin is never brought into range, so its field takes any value the sensor
// holds. The exposure field holds at most 65535 microseconds.
const std::array<ControlSpec, kPanelControlCount> kControls = {
    ring(DROPevalmode, "DROPevalmode", PA1, kEvalModes),
    ring(DROPcalcmode, "DROPcalcmode", PA1, kCalcModes),
    ring(DROPcorrthd, "DROPcorrthd", PA1, kOffOn),
    number(NUMcorrthd, "NUMcorrthd", PA1, Numeric, 0, 100, "%"),
    ring(DROPoutmode, "DROPoutmode", PA1, kOutModes),
    ring(DROPholdtime, "DROPholdtime", PA1, kHoldTimes, "ms"),
    ring(DROPaverage, "DROPaverage", PA1, kAverages),
    ring(DROP_TrigMode, "DROP_TrigMode", PA1, kTriggerModes),
    ring(DROPstructgroup, "DROPstructgroup", PA1, kOffOn),
    ring(DROPmaxminwindow, "DROPmaxminwindow", PA1, kMaxMinWindows, "pixels"),
    ring(DROPpowerMode, "DROPpowerMode", PA2, kPowerModes),
    number(SLIDEPower, "SLIDEPower", PA2, Slider, 0, 1000),
    ControlSpec{
        SLIDEexposureTime, "SLIDEexposureTime", PA2, Slider, 0.0, 65.535, 0.001, 3, "ms", {}},
    number(NUMfreqbeg, "NUMfreqbeg", PA2, Numeric, 0, 65535),
    number(NUMfreqend, "NUMfreqend", PA2, Numeric, 0, 1270),
    number(NUMsplitfreq, "NUMsplitfreq", PA2, Numeric, 1, 1260),
    ring(DROPvideoMode, "DROPvideoMode", PA2, kVideoModes),
    ring(DROPnumPoints, "DROPnumPoints", PA2, kNPoints),
    number(PICBTNfir1, "PICBTNfir1", PA2, Toggle, 0, 1),
    number(PICBTNfir2, "PICBTNfir2", PA2, Toggle, 0, 1),
    number(PICBTNfir3, "PICBTNfir3", PA2, Toggle, 0, 1),
    number(NUMmaxvec, "NUMmaxvec", TeachTable, Numeric, 1, kTeachRows),
    ring(DROPrs232mode, "DROPrs232mode", Hidden, kRs232Modes),
    ring(DROPBaudRate, "DROPBaudRate", Connection, kBaudRateItems, "bit/s"),
};

// Gives the member that holds a control's 16-bit word, so that reading and writing share one
// mapping. The exposure time and the three toggles give nullptr. A new 16-bit control needs a case
// here, since panelValue and setPanelValue use the result without a check.
std::uint16_t PanelValues::*wordOf(PanelControl id) {
    switch (id) {
        case DROPevalmode:
            return &PanelValues::evalMode;
        case DROPcalcmode:
            return &PanelValues::calcMode;
        case DROPcorrthd:
            return &PanelValues::corrMode;
        case NUMcorrthd:
            return &PanelValues::corrThreshold;
        case DROPoutmode:
            return &PanelValues::digOutMode;
        case DROPholdtime:
            return &PanelValues::holdTime;
        case DROPaverage:
            return &PanelValues::average;
        case DROP_TrigMode:
            return &PanelValues::extTriggerMode;
        case DROPstructgroup:
            return &PanelValues::structureGroup;
        case DROPmaxminwindow:
            return &PanelValues::maxMinWindow;
        case DROPpowerMode:
            return &PanelValues::exposureMode;
        case SLIDEPower:
            return &PanelValues::power;
        case NUMfreqbeg:
            return &PanelValues::spectraEvalBeg;
        case NUMfreqend:
            return &PanelValues::spectraEvalEnd;
        case NUMsplitfreq:
            return &PanelValues::spectraAreaSplit;
        case DROPvideoMode:
            return &PanelValues::videoMode;
        case DROPnumPoints:
            return &PanelValues::firFilterNpoint;
        case NUMmaxvec:
            return &PanelValues::maxVectorNo;
        case DROPrs232mode:
            return &PanelValues::rs232Mode;
        case DROPBaudRate:
            return &PanelValues::rs232Baudrate;
        default:
            return nullptr;
    }
}

// Serves as the test for a toggle as well: nullptr tells the callers to go on to wordOf.
bool PanelValues::*toggleOf(PanelControl id) {
    switch (id) {
        case PICBTNfir1:
            return &PanelValues::fir1;
        case PICBTNfir2:
            return &PanelValues::fir2;
        case PICBTNfir3:
            return &PanelValues::fir3;
        default:
            return nullptr;
    }
}

}  // namespace

std::span<const ControlSpec> panelControls() {
    return kControls;
}

// Takes the id as the position in kControls, so the table must keep the order of the enum. An id
// outside it throws std::out_of_range.
const ControlSpec& controlSpec(PanelControl id) {
    return kControls.at(static_cast<std::size_t>(id));
}

// Compares the whole name, with case. The pointer leads into the constant table, so the caller
// must not free it.
const ControlSpec* findControlSpec(std::string_view name) {
    for (const ControlSpec& spec : kControls)
        if (spec.name == name) return &spec;
    return nullptr;
}

// A hold time of 300 gives index 2, and 150 gives no index. Controls that are not rings have no
// items and so give none either.
std::optional<std::size_t> ringIndex(const ControlSpec& spec, std::uint16_t value) {
    for (std::size_t i = 0; i < spec.items.size(); ++i)
        if (spec.items[i].value == value) return i;
    return std::nullopt;
}

// Labels are copied into strings because the label of an added item is made at run time and has no
// constant text to point to.
std::vector<RingEntry> ringEntries(const ControlSpec& spec, std::uint16_t shownValue) {
    std::vector<RingEntry> entries;
    for (const RingItem& item : spec.items)
        entries.push_back({std::string(item.label), item.value});
    // The added item goes last, so the positions that ringIndex reports for the listed items stay
    // valid. A hold time of 150 becomes an eleventh entry, "150".
    if (spec.kind == Ring && !ringIndex(spec, shownValue))
        entries.push_back({std::to_string(shownValue), shownValue});
    return entries;
}

// Copies the words as they are, without a range check, so the panel can hold values its lists or
// ranges do not include. Only the exposure time and the filter type change their form.
PanelValues panelValuesFromSet(const ParameterSet& set) {
    PanelValues v;
    v.evalMode = set.evalMode;
    v.calcMode = set.calcMode;
    v.corrMode = set.corrMode;
    v.corrThreshold = set.corrThreshold;
    v.digOutMode = set.digOutMode;
    v.holdTime = set.holdTime;
    v.average = set.average;
    v.extTriggerMode = set.extTriggerMode;
    v.structureGroup = set.structureGroup;
    v.maxMinWindow = set.maxMinWindow;
    v.exposureMode = set.exposureMode;
    v.power = set.power;
    v.exposureMs = units::exposureMsFromField(set.exposureTime);
    v.spectraEvalBeg = set.spectraEvalBeg;
    v.spectraEvalEnd = set.spectraEvalEnd;
    v.spectraAreaSplit = set.spectraAreaSplit;
    v.videoMode = set.videoMode;
    v.firFilterNpoint = set.firFilterNpoint;
    // Type 5 is 1 + 4 and turns on fir1 and fir3. Without the range check, 9 would turn on fir1
    // through its lowest bit. Outside 1..7 the three flags keep their default of false.
    if (set.firFilterType >= 1 && set.firFilterType <= 7) {
        v.fir1 = (set.firFilterType & 1) != 0;
        v.fir2 = (set.firFilterType & 2) != 0;
        v.fir3 = (set.firFilterType & 4) != 0;
    }
    v.maxVectorNo = set.maxVectorNo;
    v.rs232Mode = set.rs232Mode;
    v.rs232Baudrate = set.rs232Baudrate;
    return v;
}

// The counterpart of panelValuesFromSet; a field added to one must be added to the other, or an
// edit is lost on the way. A filter type outside 1..7 does not survive the round trip: 9 is shown
// as all off and comes back as 0.
void collectPanelValues(const PanelValues& v, ParameterSet& set) {
    set.evalMode = v.evalMode;
    set.calcMode = v.calcMode;
    set.corrMode = v.corrMode;
    set.corrThreshold = v.corrThreshold;
    set.digOutMode = v.digOutMode;
    set.holdTime = v.holdTime;
    set.average = v.average;
    set.extTriggerMode = v.extTriggerMode;
    set.structureGroup = v.structureGroup;
    set.maxMinWindow = v.maxMinWindow;
    set.exposureMode = v.exposureMode;
    set.power = v.power;
    set.exposureTime = units::exposureFieldFromMs(v.exposureMs);
    set.spectraEvalBeg = v.spectraEvalBeg;
    set.spectraEvalEnd = v.spectraEvalEnd;
    set.spectraAreaSplit = v.spectraAreaSplit;
    set.videoMode = v.videoMode;
    set.firFilterNpoint = v.firFilterNpoint;
    // The weights 1, 2 and 4 must match the bits tested in panelValuesFromSet. The sum is an int,
    // hence the cast.
    set.firFilterType =
        static_cast<std::uint16_t>((v.fir1 ? 1 : 0) + (v.fir2 ? 2 : 0) + (v.fir3 ? 4 : 0));
    set.maxVectorNo = v.maxVectorNo;
    set.rs232Mode = v.rs232Mode;
    set.rs232Baudrate = v.rs232Baudrate;
}

// The exposure time must be handled first, because neither toggleOf nor wordOf has an entry for
// it. A double holds every 16-bit word exactly, so a value read here and written by setPanelValue
// comes back unchanged.
double panelValue(const PanelValues& values, PanelControl id) {
    if (id == SLIDEexposureTime) return values.exposureMs;
    if (const auto toggle = toggleOf(id)) return values.*toggle ? 1.0 : 0.0;
    // Relies on wordOf covering each control that the two lines above let through.
    return values.*wordOf(id);
}

void setPanelValue(PanelValues& values, PanelControl id, double screenValue) {
    if (id == SLIDEexposureTime) {
        values.exposureMs = screenValue;
    } else if (const auto toggle = toggleOf(id)) {
        // Any value other than zero counts as on.
        values.*toggle = screenValue != 0.0;
    } else {
        // The fraction is dropped towards zero, so 299.9 is stored as 299. The control's minimum
        // and maximum are not applied: 70000 wraps to 4464, so a caller that needs the range must
        // keep it before the call.
        values.*wordOf(id) = units::low16(static_cast<long long>(std::trunc(screenValue)));
    }
}

}  // namespace kavrel
