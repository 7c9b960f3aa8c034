#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/parameter_set.h"

namespace kavrel {

// The controls through which the panel edits a ParameterSet, in the order collectPanel reads
// them: PA1 page, PA2 page, teach table page, hidden page, connection page.
enum class PanelControl : int {
    DROPevalmode,
    DROPcalcmode,
    DROPcorrthd,
    NUMcorrthd,
    DROPoutmode,
    DROPholdtime,
    DROPaverage,
    DROP_TrigMode,
    DROPstructgroup,
    DROPmaxminwindow,
    DROPpowerMode,
    SLIDEPower,
    SLIDEexposureTime,
    NUMfreqbeg,
    NUMfreqend,
    NUMsplitfreq,
    DROPvideoMode,
    DROPnumPoints,
    PICBTNfir1,
    PICBTNfir2,
    PICBTNfir3,
    NUMmaxvec,
    DROPrs232mode,
    DROPBaudRate,
};
inline constexpr int kPanelControlCount = 24;

// The pages of TABmain, in their order on the tab control.
enum class PanelPage : int { PA1 = 0, PA2 = 1, TeachTable = 2, Hidden = 3, Connection = 4 };

enum class ControlKind : int { Ring, Numeric, Slider, Toggle };

struct RingItem {
    std::string_view label;
    std::uint16_t value;
};

// How one control is built: its object name, page and kind, the range and step in screen units
// (milliseconds for the exposure slider, 0..1 for toggles), and the items of a ring.
struct ControlSpec {
    PanelControl id;
    std::string_view name;
    PanelPage page;
    ControlKind kind;
    double minimum;
    double maximum;
    double step;
    int decimals;
    std::string_view unit;
    std::span<const RingItem> items;
};

// Every panel control in collectPanel's order.
std::span<const ControlSpec> panelControls();
const ControlSpec& controlSpec(PanelControl id);
// The control with this object name, or nullptr.
const ControlSpec* findControlSpec(std::string_view name);

// Index of `value` among a ring's items.
std::optional<std::size_t> ringIndex(const ControlSpec& spec, std::uint16_t value);

// A ring's items, plus one item labelled with the value itself when the shown value is not
// among them, so a stored value the list does not name (a hold time of 150 ms, a max-min window
// of 12) survives being shown and collected again.
struct RingEntry {
    std::string label;
    std::uint16_t value;
};
std::vector<RingEntry> ringEntries(const ControlSpec& spec, std::uint16_t shownValue);

// The values the panel's controls hold, in screen units.
struct PanelValues {
    // PA1 page.
    std::uint16_t evalMode = 0;
    std::uint16_t calcMode = 0;
    std::uint16_t corrMode = 0;
    std::uint16_t corrThreshold = 0;
    std::uint16_t digOutMode = 0;
    std::uint16_t holdTime = 0;
    std::uint16_t average = 0;
    std::uint16_t extTriggerMode = 0;
    std::uint16_t structureGroup = 0;
    std::uint16_t maxMinWindow = 0;
    // PA2 page.
    std::uint16_t exposureMode = 0;
    std::uint16_t power = 0;
    double exposureMs = 0.0;
    std::uint16_t spectraEvalBeg = 0;
    std::uint16_t spectraEvalEnd = 0;
    std::uint16_t spectraAreaSplit = 0;
    std::uint16_t videoMode = 0;
    std::uint16_t firFilterNpoint = 0;
    bool fir1 = false;  // FREQUENCY <N>
    bool fir2 = false;  // AMPLITUDE <N>
    bool fir3 = false;  // SPECTRA SUM <N=2>
    // Teach table, hidden and connection pages.
    std::uint16_t maxVectorNo = 0;
    std::uint16_t rs232Mode = 0;
    std::uint16_t rs232Baudrate = 0;

    friend bool operator==(const PanelValues&, const PanelValues&) = default;
};

// Record to controls. The spectrum function buttons show the bits of firFilterType only for the
// values 1..7; any other value shows all three off.
PanelValues panelValuesFromSet(const ParameterSet& set);

// Controls to record. reservedFlag and spare have no control and keep their values; the exposure
// time is truncated to whole microseconds; firFilterType is composed from the three buttons.
void collectPanelValues(const PanelValues& values, ParameterSet& set);

// One control's value in the units its widget holds (toggles as 0 or 1), and the reverse. A
// value written to a 16-bit control is truncated and kept to its low 16 bits.
double panelValue(const PanelValues& values, PanelControl id);
void setPanelValue(PanelValues& values, PanelControl id, double screenValue);

}  // namespace kavrel
