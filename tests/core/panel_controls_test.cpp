/*
 * Checks the table of panel controls and the conversions that use it. A ParameterSet becomes
 * PanelValues, panelValue and setPanelValue move single controls to and from a double, and
 * collectPanelValues writes the result back to a record. The tests cover table order, scaling,
 * ring entries and the cut to 16 bits along that path.
 */
#include "core/config/panel_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/config/mode_texts.h"

namespace kavrel {
namespace {

TEST(PanelControls, TableIsIndexedByIdWithUniqueNames) {
    const auto controls = panelControls();
    ASSERT_EQ(controls.size(), static_cast<std::size_t>(kPanelControlCount));
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The enum value doubles as the table index, so an entry added or moved in only one of the
        // two places fails here.
        EXPECT_EQ(static_cast<std::size_t>(controls[i].id), i);
        EXPECT_TRUE(names.insert(controls[i].name).second) << controls[i].name;
        // Comparing addresses proves that the lookup returns the table's own entry and not merely
        // an equal one.
        EXPECT_EQ(findControlSpec(controls[i].name), &controls[i]);
        // Holds in both directions: a ring must have items, and any other kind must have none.
        EXPECT_EQ(controls[i].kind == ControlKind::Ring, !controls[i].items.empty())
            << controls[i].name;
    }
    EXPECT_EQ(findControlSpec("BTNSend"), nullptr);
}

TEST(PanelControls, RangesProduceTheRecordsCodesAndUnits) {
    const ControlSpec& exposure = controlSpec(PanelControl::SLIDEexposureTime);
    EXPECT_DOUBLE_EQ(exposure.maximum, 65.535);
    PanelValues values;
    // The screen value is scaled by 1000, so the maximum of 65.535 lands exactly on 65535, the
    // largest 16-bit value.
    setPanelValue(values, PanelControl::SLIDEexposureTime, exposure.maximum);
    ParameterSet set;
    collectPanelValues(values, set);
    EXPECT_EQ(set.exposureTime, 65535);

    const ControlSpec& calc = controlSpec(PanelControl::DROPcalcmode);
    ASSERT_EQ(calc.items.size(), 17u);
    // Ring labels and summary texts are kept apart, so each label is compared with the text for
    // the same value.
    for (const RingItem& item : calc.items)
        EXPECT_EQ(calcModeText(item.value), "CALC = " + std::string(item.label));
    for (const RingItem& item : controlSpec(PanelControl::DROPmaxminwindow).items)
        EXPECT_NE(sectionsText(item.value), " x sections") << item.value;
    EXPECT_EQ(controlSpec(PanelControl::NUMmaxvec).maximum, kTeachRows);
    EXPECT_EQ(controlSpec(PanelControl::DROPBaudRate).items.back().value, 4);
}

TEST(PanelControls, RingKeepsAValueItDoesNotList) {
    const ControlSpec& hold = controlSpec(PanelControl::DROPholdtime);
    const auto listed = ringEntries(hold, 300);
    EXPECT_EQ(listed.size(), hold.items.size());
    // 150 is not in the list, so an entry labelled with the number itself is added at the end.
    // ringIndex searches only the fixed items and still finds nothing.
    const auto extra = ringEntries(hold, 150);
    ASSERT_EQ(extra.size(), hold.items.size() + 1);
    EXPECT_EQ(extra.back().value, 150);
    EXPECT_EQ(extra.back().label, "150");
    EXPECT_EQ(ringIndex(hold, 300), 2u);
    EXPECT_FALSE(ringIndex(hold, 150).has_value());
}

TEST(PanelControls, EveryControlRoundTripsThroughItsScreenValue) {
    ParameterSet set;
    set.power = 999;
    set.exposureTime = 12345;
    set.calcMode = 14;
    set.firFilterType = 6;
    set.firFilterNpoint = 5;
    set.holdTime = 700;
    set.spectraAreaSplit = 640;
    set.rs232Baudrate = 2;
    set.maxVectorNo = 17;
    const PanelValues values = panelValuesFromSet(set);
    PanelValues copy;
    // Copies control by control through the double form; a control missing from either accessor
    // would leave its field in copy at the default.
    for (const ControlSpec& spec : panelControls())
        setPanelValue(copy, spec.id, panelValue(values, spec.id));
    EXPECT_EQ(copy, values);

    ParameterSet collected;
    // These two fields have no control, so they are carried over by hand before the whole records
    // are compared.
    collected.reservedFlag = set.reservedFlag;
    collected.spare = set.spare;
    collectPanelValues(copy, collected);
    EXPECT_EQ(collected, set);
}

TEST(PanelControls, ScreenValuesAreTruncatedToSixteenBits) {
    PanelValues values;
    // The fraction is dropped, not rounded: 999.9 gives 999. Larger numbers keep their low 16
    // bits, so 65537 - 65536 leaves 1.
    setPanelValue(values, PanelControl::SLIDEPower, 999.9);
    EXPECT_EQ(values.power, 999);
    setPanelValue(values, PanelControl::NUMfreqbeg, 65537.0);
    EXPECT_EQ(values.spectraEvalBeg, 1);
    setPanelValue(values, PanelControl::PICBTNfir2, 1.0);
    EXPECT_TRUE(values.fir2);
    EXPECT_EQ(panelValue(values, PanelControl::PICBTNfir2), 1.0);
}

}  // namespace
}  // namespace kavrel
