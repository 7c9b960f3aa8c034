/*
 * Drives the parameter panel, the teach table and the evaluation graphs of a complete window that
 * has no sensor. A test usually writes a parameter set into the session's records, lets
 * showParameterSet() bring it to the controls, and then operates the controls as a user would.
 * Results are read from the controls, from the records and from the messages the session collects
 * instead of showing them. collectPanel() is the way back, from the controls into the records.
 * Messages pile up over a session, so tests that count them clear the list just before the step
 * they examine.
 */
#include "window/panel/parameter_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include "core/acquisition/evaluation_features.h"
#include "qcustomplot.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/panel/teach_table_editor.h"
#include "window/widgets/control_values.h"
#include "window/widgets/help_popup.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// The hints of the vector-number rule, as the sensor's users know them.
const std::string kGroup21 = "MAX-VEC-NO = 21 in BINARY/GROUP mode\n\nfor PX-DU-KAVREL hardware !";
// These hints are compared as whole strings, so the tabs, the runs of spaces and the spelling are
// part of what is tested.
const std::string kBinary7 =
    "MAX-VEC-NO = 7 in BINARY modes\nfor PX-DU-KAVREL hardware    \n              --->\t\t\t   "
    "\nSet STURCTURE GROUP = ON in PA1-TAB! ";
const std::string kBinary21 = "MAX-VEC-NO = 21 in BINARY modes\nfor ORVAN / BRINE hardware! ";
const std::string kDirect5Arrow =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
const std::string kDirect3Arrow =
    "MAX-VEC-NO = 3 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  --->                   \nSet STURCTURE GROUP = ON in PA1-TAB! ";
// Same limit as the arrow text above but with \"or\" between the two remedies: this one appears
// when the output mode is changed, the arrow text when the vector number is typed.
const std::string kDirect5Or =
    "MAX-VEC-NO = 5 in DIRECT-LO/DIRECT-HI modes!\nSet DIGITAL OUTMODE = BINARY in PA1-TAB! \n"
    "                  or    \nSet STURCTURE GROUP = ON in PA1-TAB! ";

// A set in which every field differs from its default and lies in range.
ParameterSet everyFieldChanged(int variant) {
    // The variant is the set number. Many fields depend on it, so values of one set that end up in
    // the other are noticed.
    ParameterSet p;
    p.power = static_cast<std::uint16_t>(777 + variant);
    p.exposureTime = static_cast<std::uint16_t>(12345 + variant);
    p.exposureMode = 2;
    p.digOutMode = variant == 0 ? 2 : 0;
    p.evalMode = 2;
    p.calcMode = variant == 0 ? 13 : 7;
    p.videoMode = 1;
    p.corrMode = 1;
    p.corrThreshold = static_cast<std::uint16_t>(55 + variant);
    // Chosen to fit the output mode of the same variant: 9 vectors go with BINARY and group on, 4
    // stay below the DIRECT limit of 5.
    p.maxVectorNo = variant == 0 ? 9 : 4;
    p.extTriggerMode = 3;
    p.spectraEvalBeg = static_cast<std::uint16_t>(100 + variant);
    p.spectraEvalEnd = static_cast<std::uint16_t>(1200 + variant);
    p.spectraAreaSplit = static_cast<std::uint16_t>(600 + variant);
    p.average = variant == 0 ? 64 : 8;
    p.firFilterType = variant == 0 ? 5 : 3;
    p.firFilterNpoint = static_cast<std::uint16_t>(4 + variant);
    p.rs232Mode = 3;
    p.rs232Baudrate = static_cast<std::uint16_t>(2 + variant);
    // A hold time and a window the rings do not list survive as their own items.
    p.holdTime = variant == 0 ? 300 : 150;
    p.reservedFlag = 0;
    p.structureGroup = variant == 0 ? 1 : 0;
    p.maxMinWindow = variant == 0 ? 32 : 12;
    p.spare = static_cast<std::uint16_t>(7 + variant);
    return p;
}

TeachTable everyCellChanged(int variant) {
    TeachTable t;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        // The offset of 10 makes all nine fields of a row differ between the variants. For r = 3
        // the first field is 103 or 113; the last is 1 + 3 % 4 = 4 or 1 + 13 % 4 = 2.
        const auto k = static_cast<std::uint16_t>(r + 10 * static_cast<std::size_t>(variant));
        t.rows[r] = {static_cast<std::uint16_t>(100 + k),  static_cast<std::uint16_t>(200 + k),
                     static_cast<std::uint16_t>(300 + k),  static_cast<std::uint16_t>(400 + k),
                     static_cast<std::uint16_t>(500 + k),  static_cast<std::uint16_t>(1234 + k),
                     static_cast<std::uint16_t>(7 + k),    static_cast<std::uint16_t>(55 + k),
                     static_cast<std::uint16_t>(1 + k % 4)};
    }
    return t;
}

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    MainWindow& w() { return s_.window(); }
    ParameterPanel& panel() { return w().panel(); }
    TeachTableEditor& table() { return w().teachTable(); }

    // Shows `p` as the current set 0.
    void show(const ParameterSet& p) {
        // Writes the record before showing it. showParameterSet() also normalises the record, so
        // afterwards it can differ from `p`.
        s_.state.config.paramSet(0) = p;
        s_.state.currentSet = 0;
        panel().showParameterSet(0);
    }
    // Row r (from 1) is dimmed in every column 1..10.
    bool rowDimmed(int row) {
        // One open cell is enough for false, so a false result says that the row is in use and not
        // that all its cells can be edited.
        for (int c = 1; c <= kLegendColumn; ++c)
            if (!table().isDimmed(row, c)) return false;
        return true;
    }
    // The second member is the message text, the first its title. Without any message the result
    // is empty.
    std::string lastMessage() {
        return s_.dialogs.messages.empty() ? std::string() : s_.dialogs.messages.back().second;
    }
    // Where the 2D graphs' teach shapes lie.
    std::vector<QPointF> drawnTeachShapes() {
        // Gathers the corners in plot coordinates, graph by graph and item by item, so two results
        // are equal only if the same shapes are drawn in the same order.
        std::vector<QPointF> corners;
        for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
            const QCustomPlot* plot = w().evaluation().graph2D(g).plot();
            for (int i = 0; i < plot->itemCount(); ++i)
                for (const QCPItemPosition* at : plot->item(i)->positions())
                    corners.push_back(at->coords());
        }
        return corners;
    }

    WindowSession s_;
};

// Takes both sets from records to controls and back. The records are overwritten in between, so
// values that return can only have come from the controls.
TEST_F(PanelTest, BothSetsShowAndCollectEveryFieldUnchanged) {
    for (int set = 0; set < kSetCount; ++set) {
        SCOPED_TRACE(set);
        ParameterSet original = everyFieldChanged(set);
        const TeachTable cells = everyCellChanged(set);
        s_.state.config.paramSet(set) = original;
        s_.state.config.teachTable(set) = cells;
        s_.state.currentSet = static_cast<std::uint16_t>(set);
        panel().showParameterSet(set);
        // The record was normalised when it was shown, so the expected set goes through the same
        // function before the comparison.
        normaliseParameterSet(original);
        EXPECT_EQ(s_.state.config.paramSet(set), original);

        // Everything with a control is overwritten in the records before they are collected.
        ParameterSet scrambled;
        // These two fields have no control, so collecting cannot bring them back. They are carried
        // over by hand to let the whole sets be compared.
        scrambled.reservedFlag = original.reservedFlag;
        scrambled.spare = original.spare;
        s_.state.config.paramSet(set) = scrambled;
        s_.state.config.teachTable(set) = TeachTable{};
        panel().collectPanel(set);
        EXPECT_EQ(s_.state.config.paramSet(set), original);
        EXPECT_EQ(s_.state.config.teachTable(set), cells);
    }
    // The loop ended with SET1 on the panel, so the texts below are those of variant 1: hold time
    // 150, and a window of 12, for which an x stands in place of the number of sections.
    EXPECT_EQ(control<QComboBox>(w(), "DROPholdtime")->currentText(), "150");
    EXPECT_EQ(control<QLineEdit>(w(), "STRINGsections")->text(), " x sections");
    // Exposure is stored in microseconds and shown in milliseconds: 12345 + 1 = 12346 becomes
    // 12.346.
    EXPECT_EQ(control<QLabel>(w(), "TEXTexposureValue")->text(), "12.346");
    // The table widget counts from 0, so this is row 1, column 6. Its field is 1234 + 10 = 1244,
    // shown as a hundredth of that. The check of column 8 below works the same way: 55 + 10 = 65
    // gives 0.65.
    EXPECT_EQ(control<QTableWidget>(w(), "TABLEteach")->item(0, 5)->text(), "12.44");
    EXPECT_EQ(control<QTableWidget>(w(), "TABLEteach")->item(0, 7)->text(), "0.65");
    for (const char* name : {"TEXTsetName", "TEXTsetLabel"})
        for (QLabel* label : w().findChildren<QLabel*>(QString::fromLatin1(name)))
            EXPECT_EQ(label->text(), "PARA-SET1");
}

TEST_F(PanelTest, ShownSetIsNormalisedAndItsModeTextsAndSwitchesFollow) {
    // Several fields are out of range on purpose: 0 vectors become 1, a threshold of 101 becomes
    // 90, a split of 1269 is shown as 1260, and calculation mode 40 ends in the VLEN/DMMV/EXPT
    // mode.
    ParameterSet p;
    p.maxVectorNo = 0;
    p.corrThreshold = 101;
    p.calcMode = 40;
    p.extTriggerMode = 2;
    p.structureGroup = 1;
    p.spectraAreaSplit = 1269;
    show(p);
    EXPECT_EQ(s_.state.config.paramSet(0).maxVectorNo, 1);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMcorrthd")->value(), 90);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMsplitfreq")->value(), 1260);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMmaxvec")->value(), 1);
    // NUMrow counts from 0, so its maximum is the vector number less one, here 1 - 1 = 0.
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->maximum(), 0);
    // The set switch is open only in trigger mode 3; this set has mode 2.
    EXPECT_FALSE(control<QSlider>(w(), "BINSWpset")->isEnabled());
    EXPECT_TRUE(control<QSpinBox>(w(), "NUMresultGroup")->isEnabled());
    // Column 9 holds the group and can be edited because the structure group is on. Row 2 lies
    // beyond the single vector and is dimmed as a whole.
    EXPECT_FALSE(table().isDimmed(1, 9));
    EXPECT_TRUE(rowDimmed(2));
    const QList<QLabel*> calcTexts =
        control<QTabWidget>(w(), "TABdisplay")->findChildren<QLabel*>("TEXTcalcMode");
    // Without a fixed number the loop below would also pass if no label were found.
    ASSERT_EQ(calcTexts.size(), 5);
    for (QLabel* l : calcTexts) EXPECT_EQ(l->text(), "CALC = VLEN/DMMV/EXPT (3D)");
    for (QLabel* l : control<QTabWidget>(w(), "TABdisplay")->findChildren<QLabel*>("TEXTgroup"))
        EXPECT_EQ(l->text(), "GROUP:=ON");
}

TEST_F(PanelTest, SpectrumFunctionsLabelsAndNumPoints) {
    struct Case {
        std::uint16_t type;
        bool fir1, fir2, fir3;
        const char* freq;
        const char* amp;
        bool numPointsEnabled;
    };
    // The type is a sum of the buttons: 1 for the first, 2 for the second, 4 for the third. Type 3
    // therefore presses the first two, while 9 is no such sum and is shown like 0.
    for (const Case& c : {Case{4, false, false, true, "FREQ", "AMP", true},
                          Case{9, false, false, false, "FREQ", "AMP", false},
                          Case{3, true, true, false, "<FREQ>", "<AMP>", true},
                          Case{0, false, false, false, "FREQ", "AMP", false}}) {
        SCOPED_TRACE(c.type);
        ParameterSet p;
        p.firFilterType = c.type;
        show(p);
        EXPECT_EQ(control<QPushButton>(w(), "PICBTNfir1")->isChecked(), c.fir1);
        EXPECT_EQ(control<QPushButton>(w(), "PICBTNfir2")->isChecked(), c.fir2);
        EXPECT_EQ(control<QPushButton>(w(), "PICBTNfir3")->isChecked(), c.fir3);
        EXPECT_EQ(control<QLabel>(w(), "LABELresultFreq")->text(), c.freq);
        EXPECT_EQ(control<QLabel>(w(), "LABELresultAmp")->text(), c.amp);
        EXPECT_EQ(control<QComboBox>(w(), "DROPnumPoints")->isEnabled(), c.numPointsEnabled);
    }
    // Stored type 0: switching FREQUENCY on enables N-point, switching it off dims it again;
    // SPECTRA SUM changes nothing.
    control<QPushButton>(w(), "PICBTNfir1")->click();
    EXPECT_TRUE(control<QComboBox>(w(), "DROPnumPoints")->isEnabled());
    // Presses SPECTRA SUM and then releases FREQUENCY. N-point must be dimmed although SPECTRA SUM
    // is still on, because with a stored type of 0 that button does not count.
    control<QPushButton>(w(), "PICBTNfir3")->click();
    control<QPushButton>(w(), "PICBTNfir1")->click();
    EXPECT_FALSE(control<QComboBox>(w(), "DROPnumPoints")->isEnabled());
    // Collecting the buttons composes the type and labels the indicators.
    control<QPushButton>(w(), "PICBTNfir2")->click();
    // The second button was just pressed and the third is still down from the step above, so the
    // type becomes 2 + 4 = 6. With the first button up, only the amplitude label gets its angle
    // brackets.
    panel().collectPanel(0);
    EXPECT_EQ(s_.state.config.paramSet(0).firFilterType, 6);
    EXPECT_EQ(control<QLabel>(w(), "LABELresultAmp")->text(), "<AMP>");
    EXPECT_EQ(control<QLabel>(w(), "LABELresultFreq")->text(), "FREQ");
}

TEST_F(PanelTest, SlidersFollowThePowerModeAndHardwareType1) {
    struct Case {
        std::uint16_t hardware, mode;
        bool exposureEnabled, powerEnabled;
    };
    // Mode 1 dims the power slider and mode 2 the exposure slider. Hardware type 1 dims the power
    // in any case, so together with mode 2 both are dimmed.
    for (const Case& c : {Case{0, 0, true, true}, Case{0, 1, true, false}, Case{0, 2, false, true},
                          Case{1, 2, false, false}, Case{1, 0, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.hardware << "/" << c.mode);
        // Set before the parameter set is shown, as the dimming is worked out while showing.
        s_.state.hardwareType = c.hardware;
        ParameterSet p;
        p.exposureMode = c.mode;
        show(p);
        EXPECT_EQ(control<QSlider>(w(), "SLIDEexposureTime")->isEnabled(), c.exposureEnabled);
        EXPECT_EQ(control<QSlider>(w(), "SLIDEPower")->isEnabled(), c.powerEnabled);
        // Choosing the same mode again on the ring gives the same dimming.
        choose(control<QComboBox>(w(), "DROPpowerMode"), c.mode);
        EXPECT_EQ(control<QSlider>(w(), "SLIDEexposureTime")->isEnabled(), c.exposureEnabled);
        EXPECT_EQ(control<QSlider>(w(), "SLIDEPower")->isEnabled(), c.powerEnabled);
    }
}

TEST_F(PanelTest, ExposureSliderStopsAt65535Microseconds) {
    QSlider* slider = control<QSlider>(w(), "SLIDEexposureTime");
    // Goes to the slider's end, whatever that is. The label and the record must stop at 65535, the
    // largest value of the 16-bit exposure field.
    slider->setValue(slider->maximum());
    EXPECT_EQ(control<QLabel>(w(), "TEXTexposureValue")->text(), "65.535");
    panel().collectPanel(0);
    EXPECT_EQ(s_.state.config.paramSet(0).exposureTime, 65535);
}

// Switching the group off makes the lower BINARY limit apply at once. The test follows the cut
// through everything that depends on the vector number: the message, the row selector, the marked
// row and the dimming.
TEST_F(PanelTest, StructureGroupOffInBinaryModeCutsTheVectorNumberTo7) {
    s_.state.maxVecBinary = 7;
    ParameterSet p;
    p.digOutMode = 2;
    p.structureGroup = 1;
    // 9 vectors are allowed while the group is on, and they are more than the limit of 7 that
    // applies once it is off.
    p.maxVectorNo = 9;
    show(p);
    // Value 8 is table row 9, the last one in use and one that the cut will remove.
    control<QSpinBox>(w(), "NUMrow")->setValue(8);
    choose(control<QComboBox>(w(), "DROPstructgroup"), 0);
    EXPECT_EQ(s_.dialogs.messages.back().first, "INFO!");
    EXPECT_EQ(lastMessage(), kBinary7);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMmaxvec")->value(), 7);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->maximum(), 6);
    // The selected row no longer exists, so the selector falls back to its new maximum: 7 vectors
    // give 6, which is table row 7.
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->value(), 6);
    EXPECT_EQ(table().markedRow(), 7);
    // The user's row stays what the user chose last.
    EXPECT_EQ(s_.state.currentRow, 8);
    EXPECT_FALSE(table().isDimmed(7, kLegendColumn));
    for (int row = 8; row <= kTeachRows; ++row)
        for (int column = 1; column <= kTeachDataColumns; ++column)
            EXPECT_TRUE(table().isDimmed(row, column)) << row << "/" << column;
    // The legend of rows 10..21 was dimmed when the set was shown; the rule touches column 10 only
    // up to its limit, so rows 8 and 9 keep theirs.
    EXPECT_TRUE(table().isDimmed(10, kLegendColumn));
    // With the group off, the group result and the group column of the table are dimmed even in
    // rows that stay in use.
    EXPECT_FALSE(control<QSpinBox>(w(), "NUMresultGroup")->isEnabled());
    EXPECT_TRUE(table().isDimmed(1, 9));
}

// Types a vector number under different limits and checks which hint appears and which number is
// kept.
TEST_F(PanelTest, VectorLimitMessagesPerHardwareAndOutMode) {
    struct Case {
        const char* what;
        std::uint16_t hardware, direct, binary;
        std::uint16_t outMode, group;
        int typed;  // NUMmaxvec as the user sets it
        std::string message;
        int kept;
    };
    // The hint does not always mean a cut. In BINARY mode it also comes when the limit itself is
    // typed: 21 or 7 is kept and still announced, while 20 under a limit of 21 is silent. In the
    // DIRECT modes, 8 is cut to 5 or 3, and 4 under a limit of 5 brings no hint.
    const Case cases[] = {
        {"group on at 21", 0, 5, 21, 2, 1, 21, kGroup21, 21},
        {"binary, hardware 0 at 21", 0, 5, 21, 2, 0, 21, kBinary21, 21},
        {"binary, hardware 0 below 21", 0, 5, 21, 2, 0, 20, "", 20},
        {"binary, hardware 3 above 7", 3, 3, 7, 2, 0, 9, kBinary7, 7},
        {"binary, hardware 3 at 7", 3, 3, 7, 2, 0, 7, kBinary7, 7},
        {"direct, limit 5", 0, 5, 21, 1, 0, 8, kDirect5Arrow, 5},
        {"direct, limit 3", 3, 3, 7, 0, 0, 8, kDirect3Arrow, 3},
        {"direct within limit", 0, 5, 21, 0, 0, 4, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_.state.hardwareType = c.hardware;
        s_.state.maxVecDirect = c.direct;
        s_.state.maxVecBinary = c.binary;
        ParameterSet p;
        p.digOutMode = c.outMode;
        p.structureGroup = c.group;
        // Starts at 1, a number no case types. A spin box reports only a change of value, so
        // typing the number already shown would not run the rule.
        p.maxVectorNo = 1;
        show(p);
        // Cleared after the set is shown, so that only messages caused by the typed number are
        // counted.
        s_.dialogs.messages.clear();
        control<QSpinBox>(w(), "NUMmaxvec")->setValue(c.typed);
        if (c.message.empty()) {
            EXPECT_TRUE(s_.dialogs.messages.empty());
        } else {
            ASSERT_EQ(s_.dialogs.messages.size(), 1u);
            EXPECT_EQ(s_.dialogs.messages[0].first, "INFO!");
            EXPECT_EQ(s_.dialogs.messages[0].second, c.message);
        }
        EXPECT_EQ(control<QSpinBox>(w(), "NUMmaxvec")->value(), c.kept);
        EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->maximum(), c.kept - 1);
        EXPECT_FALSE(rowDimmed(c.kept));
        // At 21 vectors there is no following row to look at.
        if (c.kept < kTeachRows) {
            EXPECT_TRUE(rowDimmed(c.kept + 1));
        }
    }
}

// The cut changes the control but not the stored number, so going back to BINARY can take 8 from
// the record again.
TEST_F(PanelTest, OutModeChangeToDirectCutsWithTheOrHintAndBackRestoresTheStoredNumber) {
    ParameterSet p;
    p.digOutMode = 2;
    p.maxVectorNo = 8;
    show(p);
    choose(control<QComboBox>(w(), "DROPoutmode"), 0);
    EXPECT_EQ(lastMessage(), kDirect5Or);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMmaxvec")->value(), 5);
    // Five vectors are left, so the selector ends at 4 and row 6 is the first dimmed one.
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->maximum(), 4);
    EXPECT_TRUE(rowDimmed(6));
    EXPECT_FALSE(rowDimmed(5));
    s_.dialogs.messages.clear();
    // Back in BINARY mode the stored 8 is within the limit, so no hint may appear.
    choose(control<QComboBox>(w(), "DROPoutmode"), 2);
    EXPECT_TRUE(s_.dialogs.messages.empty());
    EXPECT_EQ(control<QSpinBox>(w(), "NUMmaxvec")->value(), 8);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMrow")->maximum(), 7);
    EXPECT_TRUE(rowDimmed(9));
}

TEST_F(PanelTest, TriggerModeAwayFrom3WhileSet1IsShownShowsSet0) {
    s_.state.config.paramSet(0).extTriggerMode = 3;
    s_.state.config.paramSet(1).extTriggerMode = 3;
    // Different thresholds show which of the two sets is on the panel.
    s_.state.config.paramSet(1).corrThreshold = 42;
    s_.state.config.paramSet(0).corrThreshold = 17;
    panel().showParameterSet(0);
    EXPECT_TRUE(control<QSlider>(w(), "BINSWpset")->isEnabled());
    control<QSlider>(w(), "BINSWpset")->setValue(1);
    ASSERT_EQ(s_.state.currentSet, 1);
    ASSERT_EQ(control<QSpinBox>(w(), "NUMcorrthd")->value(), 42);

    // Only trigger mode 3 lets the user choose the set. Leaving it while SET1 is shown must bring
    // SET0 back and lock the switch. The new mode goes into SET0's record at once, and SET1's
    // record keeps 3.
    choose(control<QComboBox>(w(), "DROP_TrigMode"), 0);
    EXPECT_EQ(s_.state.currentSet, 0);
    EXPECT_EQ(control<QSlider>(w(), "BINSWpset")->value(), 0);
    EXPECT_FALSE(control<QSlider>(w(), "BINSWpset")->isEnabled());
    EXPECT_EQ(control<QSpinBox>(w(), "NUMcorrthd")->value(), 17);
    EXPECT_EQ(ringValue(control<QComboBox>(w(), "DROP_TrigMode")), 0);
    EXPECT_EQ(s_.state.config.paramSet(0).extTriggerMode, 0);
    EXPECT_EQ(s_.state.config.paramSet(1).extTriggerMode, 3);
    EXPECT_EQ(control<QLabel>(w(), "PageTeach", "TEXTsetName")->text(), "PARA-SET0");

    // SET0 shown: SET1 takes the mode at once, SET0 with the next collect.
    choose(control<QComboBox>(w(), "DROP_TrigMode"), 1);
    EXPECT_EQ(s_.state.config.paramSet(1).extTriggerMode, 1);
    // Mode 3 opens the switch again without a set being shown anew.
    choose(control<QComboBox>(w(), "DROP_TrigMode"), 3);
    EXPECT_TRUE(control<QSlider>(w(), "BINSWpset")->isEnabled());
}

TEST_F(PanelTest, CalcModeTitlesTheEvaluationAxesWithTheirFeatures) {
    ParameterSet p;
    p.maxVectorNo = 3;
    // Differs from the mode of the first case, so that the first choice on the ring is a real
    // change.
    p.calcMode = 16;
    show(p);
    struct Case {
        int mode;
        QCustomPlot* graph;
        const char* x;
        const char* y;
    };
    // A graph too small for a title with its unit shows the feature alone.
    const auto titled = [](const QString& label, const QString& full) {
        // Accepts the full title or its first word, so \"EXPT [ms]\" may be shortened to \"EXPT\".
        // An empty label is refused, even though it could otherwise pass as a shortened title.
        return label == full || (!label.isEmpty() && label == full.section(QLatin1Char(' '), 0, 0));
    };
    for (const Case& c : {
             Case{0, control<QCustomPlot>(w(), "GRAPHfreqAmpl"), "FREQ [1/10 line]", "AMPL"},
             Case{6, control<QCustomPlot>(w(), "GRAPHfreqArea"), "FREQ [1/10 line]", "AREA"},
             Case{5, control<QCustomPlot>(w(), "GRAPHexposure"), "EXPT band", "EXPT [ms]"},
             Case{16, control<QCustomPlot>(w(), "GRAPHvlenDmmv3d"), "VLEN", "DMMV"},
             Case{16, control<QCustomPlot>(w(), "GRAPHdmmvExpt3d"), "DMMV", "EXPT [1/100 ms]"},
             Case{15, control<QCustomPlot>(w(), "GRAPHvlenAmpl3d"), "VLEN", "AMPL"},
         }) {
        SCOPED_TRACE(c.graph->objectName().toStdString() + " in mode " + std::to_string(c.mode));
        choose(control<QComboBox>(w(), "DROPcalcmode"), c.mode);
        EXPECT_FALSE(c.graph->isHidden());
        EXPECT_TRUE(titled(c.graph->xAxis->label(), QString::fromLatin1(c.x)))
            << c.graph->xAxis->label().toStdString();
        EXPECT_TRUE(titled(c.graph->yAxis->label(), QString::fromLatin1(c.y)))
            << c.graph->yAxis->label().toStdString();
    }
}

// Walks through 3D and 2D modes in turn on one window. This also shows that whatever one mode hid
// is brought back by the next mode that needs it.
TEST_F(PanelTest, CalcModeChangeSetsPagesAndLayoutAndDropsCellEdits) {
    ParameterSet p;
    p.maxVectorNo = 21;
    p.evalMode = 0;
    p.calcMode = 0;
    show(p);
    // Changes the cell but not the record. Choosing a mode fills the table from the record again,
    // so the cell returns to the default frequency.
    table().setCell(1, 1, 999);
    choose(control<QComboBox>(w(), "DROPcalcmode"), 16);
    EXPECT_EQ(table().cell(1, 1), TeachVector{}.frequency);
    QTabWidget* display = control<QTabWidget>(w(), "TABdisplay");
    // Mode 16 uses neither the frequency pages nor the 2D page, so these are hidden and the 3D
    // page at index 4 comes to the front.
    EXPECT_FALSE(display->isTabVisible(0));
    EXPECT_FALSE(display->isTabVisible(1));
    EXPECT_FALSE(display->isTabVisible(3));
    EXPECT_TRUE(display->isTabVisible(4));
    EXPECT_EQ(display->currentIndex(), 4);
    EXPECT_TRUE(control<QCustomPlot>(w(), "GRAPHspectrumEval")->isHidden());
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHvideoEval")->isHidden());
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHvlenDmmv3d")->isHidden());
    EXPECT_TRUE(control<QCustomPlot>(w(), "GRAPHfreqArea3d")->isHidden());
    EXPECT_TRUE(control<QSpinBox>(w(), "NUMresultFreq")->isHidden());
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHSpectra")->isEnabled());

    choose(control<QComboBox>(w(), "DROPcalcmode"), 15);
    // VLEN/AMPL takes the second placeholder's place.
    QWidget* page = control<QCustomPlot>(w(), "GRAPHvlenAmpl3d")->parentWidget();
    // Qt may put off a layout until events are processed; activating it now gives the graph its
    // final place before the geometries are compared.
    page->layout()->activate();
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHvlenAmpl3d")->isHidden());
    EXPECT_EQ(control<QCustomPlot>(w(), "GRAPHvlenAmpl3d")->geometry(),
              control<QFrame>(w(), "DECORplace2")->geometry());
    EXPECT_TRUE(display->isTabVisible(0));
    EXPECT_TRUE(display->isTabVisible(1));
    // Mode 15 works with the spectrum again, so the spectrum graph and the frequency result return
    // and the video graph gives way.
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHspectrumEval")->isHidden());
    EXPECT_TRUE(control<QCustomPlot>(w(), "GRAPHvideoEval")->isHidden());
    EXPECT_FALSE(control<QSpinBox>(w(), "NUMresultFreq")->isHidden());
    EXPECT_TRUE(control<QCustomPlot>(w(), "GRAPHSpectra")->isEnabled());

    choose(control<QComboBox>(w(), "DROPcalcmode"), 6);
    // A 2D mode swaps the last two pages: index 3 is shown and index 4 is hidden.
    EXPECT_TRUE(display->isTabVisible(3));
    EXPECT_FALSE(display->isTabVisible(4));
    EXPECT_EQ(display->currentIndex(), 3);
    EXPECT_FALSE(control<QCustomPlot>(w(), "GRAPHfreqArea")->isHidden());
    // These graphs share the 2D page with the one mode 6 uses; none of them may stay visible
    // beside it.
    for (QWidget* g : {static_cast<QWidget*>(control<QCustomPlot>(w(), "GRAPHfreqAmpl")),
                       static_cast<QWidget*>(control<QCustomPlot>(w(), "GRAPHvlenDmmv")),
                       static_cast<QWidget*>(control<QCustomPlot>(w(), "GRAPHfreqDmmv"))})
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();

    choose(control<QComboBox>(w(), "DROPcalcmode"), 4);
    // Mode 4 is also a 2D mode, so the page stays while the area and amplitude results go.
    EXPECT_EQ(display->currentIndex(), 3);
    EXPECT_TRUE(control<QSpinBox>(w(), "NUMresultArea")->isHidden());
    EXPECT_TRUE(control<QSpinBox>(w(), "NUMresultAmp")->isHidden());
}

// Tests the cells one by one: a cell is open only if its row is within the vector number and its
// column belongs to the mode.
TEST_F(PanelTest, DimmedCellsPerCalculationMode) {
    struct Case {
        std::uint16_t calc, eval, group;
        int n;
        std::vector<int> editable;
        bool exposureGraph;
    };
    // `editable` lists the open columns, counted from 1. Column 9, the group, appears only in the
    // case with the structure group on.
    const Case cases[] = {
        {0, 0, 0, 21, {1, 7}, false},         {7, 2, 0, 21, {1, 4, 6, 8}, true},
        {10, 1, 0, 6, {4, 5, 6, 7, 8}, true}, {13, 1, 1, 4, {2, 4, 6, 7, 9}, false},
        {16, 0, 0, 3, {4, 5, 6, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calc);
        ParameterSet p;
        p.calcMode = c.calc;
        p.evalMode = c.eval;
        p.structureGroup = c.group;
        p.maxVectorNo = static_cast<std::uint16_t>(c.n);
        p.digOutMode = 2;
        show(p);
        for (int row = 1; row <= kTeachRows; ++row) {
            for (int column = 1; column <= kTeachDataColumns; ++column) {
                // In the case with 3 vectors and columns 4 to 7, cell 3/7 is open, while 4/7 and
                // 3/8 are dimmed.
                const bool editable = row <= c.n && std::find(c.editable.begin(), c.editable.end(),
                                                              column) != c.editable.end();
                EXPECT_EQ(table().isDimmed(row, column), !editable) << row << "/" << column;
                const auto flags =
                    control<QTableWidget>(w(), "TABLEteach")->item(row - 1, column - 1)->flags();
                // Looking dimmed is not enough: the item itself must also refuse editing. The
                // widget's indexes count from 0, hence the - 1 above.
                EXPECT_EQ(flags.testFlag(Qt::ItemIsEditable), editable) << row << "/" << column;
            }
        }
        EXPECT_EQ(control<QCustomPlot>(w(), "GRAPHexposure")->isEnabled(), c.exposureGraph);
    }
}

TEST_F(PanelTest, SwitchingTheSetDrawsTheTeachVectorsOfTheSetShown) {
    for (int set : {0, 1}) {
        ParameterSet& p = s_.state.config.paramSet(set);
        // Both sets need trigger mode 3, or the set switch used below would be locked.
        p.extTriggerMode = 3;
        p.calcMode = 5;
        p.digOutMode = 2;
        p.maxVectorNo = 1;
        TeachVector& row = s_.state.config.teachTable(set).rows[0];
        // Puts the single vector of each set at a different place: SET0 at 200/300 and SET1 at
        // 500/500. The drawn shapes must differ if the right set is used.
        row.frequency = static_cast<std::uint16_t>(200 + 300 * set);
        row.amplitude = static_cast<std::uint16_t>(300 + 200 * set);
        row.tolerance = 30;
        row.exposureTime = 500;
        row.exposureTolerance = 100;
    }
    panel().showParameterSet(0);
    const std::vector<QPointF> set0 = drawnTeachShapes();
    // Needed for the comparisons below, which would prove little if nothing were drawn for SET0.
    ASSERT_FALSE(set0.empty());

    control<QSlider>(w(), "BINSWpset")->setValue(1);
    ASSERT_EQ(s_.state.currentSet, 1);
    EXPECT_NE(drawnTeachShapes(), set0);
    control<QSlider>(w(), "BINSWpset")->setValue(0);
    ASSERT_EQ(s_.state.currentSet, 0);
    // Going back must give exactly the first drawing, with no shape of SET1 left over.
    EXPECT_EQ(drawnTeachShapes(), set0);
}

TEST_F(PanelTest, SectionsFollowTheMaxMinWindow) {
    // The number of sections is 256 divided by the window: 256 / 32 = 8 and 256 / 4 = 64. It is
    // padded to two places, hence the leading space before the 8.
    choose(control<QComboBox>(w(), "DROPmaxminwindow"), 32);
    EXPECT_EQ(control<QLineEdit>(w(), "STRINGsections")->text(), " 8 sections");
    choose(control<QComboBox>(w(), "DROPmaxminwindow"), 4);
    EXPECT_EQ(control<QLineEdit>(w(), "STRINGsections")->text(), "64 sections");
}

TEST_F(PanelTest, RightClickShowsTheHelpBesideTheTabControl) {
    // Gives the window a definite size and brings the page forward, as the expected position is
    // computed from the laid-out controls.
    w().resize(1400, 900);
    w().showMainPage(MainPage::PA2);
    struct Case {
        QWidget* control;
        const char* text;
    };
    const Case cases[] = {
        {control<QComboBox>(w(), "DROPcalcmode"),
         "EVALUATION-MODE:\nDrop-down element to select an evaluation mode at the sensor."},
        {control<QComboBox>(w(), "DROPvideoMode"),
         "DROP VIDEO-MODE:\nWith this drop-down element the working mode of the receiver can be "
         "set. \nNORMAL RESOLUTION := every 2nd pixel is used\nHIGH RESOLUTION   := 1:1 pixel "
         "evaluation"},
        {control<QPushButton>(w(), "PICBTNfir3"),
         "SPECTRA SUM <N=2>:\nActivate the summation of two consecutive frequency-spectra.\nThe "
         "sum of 2 spectra is then evaluated."},
    };
    const QRect tabs = w().boundsInPanel(control<QTabWidget>(w(), "TABmain"));
    for (const Case& c : cases) {
        // The signal is emitted directly in place of a real right click. The point within the
        // control does not enter the expected position.
        emit c.control->customContextMenuRequested(QPoint(1, 1));
        HelpPopup& popup = w().helpPopup();
        EXPECT_TRUE(popup.isVisible());
        EXPECT_EQ(popup.text(), c.text);
        const QWidget* page = control<QTabWidget>(w(), "TABmain")->currentWidget();
        // Height of the control within its page: both are mapped to the window and subtracted, so
        // widgets nested in between do not matter.
        const int topInPage = c.control->mapTo(c.control->window(), QPoint(0, 0)).y() -
                              page->mapTo(page->window(), QPoint(0, 0)).y();
        // QRect::right() is the last column inside the rectangle, so + 1 gives the true edge. The
        // popup stands 5 pixels beyond it, and 25 pixels below the top of the tabs plus the
        // control's height in its page.
        EXPECT_EQ(popup.pos(), QPoint(tabs.right() + 1 + 5, tabs.top() + topInPage + 25));
    }
}

}  // namespace
}  // namespace kavrel::test
