/*
 * Checks the exposure time entry, which shares one value with the slider beside it: the entry
 * shows milliseconds with three decimals, the slider holds the same time in microseconds. Typing
 * or moving either one updates the other and marks an unsent edit, while the parameter set keeps
 * its old value until Send. The tests start from a record of 742 and compare the entry, the
 * slider, the mark and the value a Send would collect.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "window/panel/parameter_panel.h"
#include "window/panel/unsent_edit_marks.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

class ExposureEntryTest : public ::testing::Test {
  protected:
    // The record is changed directly in the state, which the panel does not notice by itself, so
    // showParameterSet() has to follow. The main page is switched last, so the entry is on the
    // visible page when keys are sent to it.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        ParameterSet& p = s_.state.config.paramSet(0);
        p.exposureTime = 742;
        s_.state.currentSet = 0;
        w().panel().showParameterSet(0);
        w().showMainPage(MainPage::PA2);
    }
    MainWindow& w() { return s_.window(); }
    QDoubleSpinBox* entry() { return control<QDoubleSpinBox>(w(), "NUMexposureTime"); }
    QSlider* slider() { return control<QSlider>(w(), "SLIDEexposureTime"); }
    bool marked() { return w().panel().unsentEdits().isMarked(PanelControl::SLIDEexposureTime); }
    // The user selects the entry's text, types `text` and presses Enter.
    void typeIntoEntry(const char* text) {
        // Selecting everything first makes the typed text replace the old value instead of being
        // inserted into it.
        entry()->selectAll();
        QTest::keyClicks(entry(), QString::fromLatin1(text));
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    // What a Send would write into the set's exposureTime field.
    std::uint16_t collectedField() {
        // Works on a copy of the set, so asking what would be sent does not change the record.
        ParameterSet p = s_.state.config.paramSet(0);
        collectPanelValues(w().panel().values(), p);
        return p.exposureTime;
    }

    WindowSession s_;
};

TEST_F(ExposureEntryTest, ShowsTheRecordsTimeInMillisecondsWithThreeDecimals) {
    EXPECT_EQ(entry()->text(), "0.742");
    EXPECT_EQ(slider()->value(), 742);
    EXPECT_FALSE(marked());
    EXPECT_NE(entry()->palette().color(QPalette::Base), unsentEditShade());
}

TEST_F(ExposureEntryTest, TypedTimeMovesTheSliderAndIsAnUnsentEditUntilSent) {
    // Taken before the edit, so the test can later check that the unshaded colour has come back.
    const QColor field = entry()->palette().color(QPalette::Base);
    typeIntoEntry("1.000");
    EXPECT_EQ(slider()->value(), 1000);
    EXPECT_EQ(entry()->text(), "1.000");
    EXPECT_EQ(control<QLabel>(w(), "TEXTexposureValue")->text(), "1.000");
    EXPECT_EQ(collectedField(), 1000);
    EXPECT_TRUE(marked());
    EXPECT_EQ(slider()->palette().color(QPalette::Window), unsentEditShade());
    EXPECT_EQ(entry()->palette().color(QPalette::Base), unsentEditShade());
    // Typing must not touch the record; only the Send below may turn 742 into 1000.
    EXPECT_EQ(s_.state.config.paramSet(0).exposureTime, 742);

    // Sent to a file, the record holds the typed time and nothing is marked any more.
    control<QRadioButton>(w(), "RBTFile")->click();
    // The answer has to be queued before Send is clicked, because the file dialog asks for it
    // during the click.
    s_.dialogs.fileAnswers.push_back({2, s_.dir.file("para.ini")});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(w().statusLine().toStdString(), "Parameter saved to file!");
    EXPECT_EQ(s_.state.config.paramSet(0).exposureTime, 1000);
    EXPECT_FALSE(marked());
    EXPECT_EQ(entry()->palette().color(QPalette::Base), field);
}

TEST_F(ExposureEntryTest, TypedTimeBackToTheRecordsClearsTheMark) {
    typeIntoEntry("3.25");
    ASSERT_TRUE(marked());
    EXPECT_EQ(entry()->text(), "3.250");
    typeIntoEntry("0.742");
    EXPECT_FALSE(marked());
    EXPECT_EQ(slider()->value(), 742);
}

// The top is the largest value of the 16-bit field: 65535 microseconds, shown as 65.535. In the
// second part the first 9 is accepted, the next would make 99 and is dropped, so Enter commits 9,
// which is shown as 9.000 and collected as 9000.
TEST_F(ExposureEntryTest, TakesTheFieldsWholeRangeAndNoMore) {
    EXPECT_DOUBLE_EQ(entry()->minimum(), 0.0);
    EXPECT_DOUBLE_EQ(entry()->maximum(), 65.535);
    typeIntoEntry("65.535");
    EXPECT_EQ(slider()->value(), slider()->maximum());
    EXPECT_EQ(collectedField(), 65535);
    // A longer time cannot be typed: the digit that would pass the top is refused.
    typeIntoEntry("99");
    EXPECT_EQ(entry()->text(), "9.000");
    EXPECT_EQ(collectedField(), 9000);
}

TEST_F(ExposureEntryTest, SliderMovesShowInTheEntry) {
    typeIntoEntry("1.000");
    slider()->setFocus();
    QTest::keyClick(slider(), Qt::Key_Right);
    EXPECT_EQ(slider()->value(), 1001);
    EXPECT_EQ(entry()->text(), "1.001");
    QTest::keyClick(slider(), Qt::Key_PageUp);
    // The expected text is computed from the slider's own page step, so the test does not depend
    // on its size.
    EXPECT_EQ(entry()->text(), QString::number((1001 + slider()->pageStep()) / 1000.0, 'f', 3));
    EXPECT_EQ(collectedField(), 1001 + slider()->pageStep());
    // The entry's own arrows step one microsecond.
    const int before = slider()->value();
    QTest::keyClick(entry(), Qt::Key_Down);
    EXPECT_EQ(slider()->value(), before - 1);
}

TEST_F(ExposureEntryTest, IsDimmedWithTheSliderInDynExpose) {
    ParameterSet& p = s_.state.config.paramSet(0);
    // Mode 2 comes first, so the later modes also check that both controls are enabled again after
    // having been dimmed.
    for (const int mode : {2, 1, 0}) {
        SCOPED_TRACE(mode);
        p.exposureMode = static_cast<std::uint16_t>(mode);
        w().panel().showParameterSet(0);
        EXPECT_EQ(entry()->isEnabled(), mode != 2);
        EXPECT_EQ(entry()->isEnabled(), slider()->isEnabled());
    }
}

}  // namespace
}  // namespace kavrel::test
