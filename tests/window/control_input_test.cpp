// What the user's own input does: typing with Enter or leaving a field, arrow buttons, arrow
// keys and the wheel on numerics, and picking from a ring's list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "core/acquisition/spectrum_plot.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/connection_page.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Replaces the text of a field by `text` as typed: select all, the keys, no Enter yet.
void typeWithoutEnter(QWidget* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The same with Enter; a table cell takes its editor's value with the events that follow.
void typeAndEnter(QWidget* field, const QString& text) {
    typeWithoutEnter(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Opens the ring's list, walks to the item of `value` with the arrow keys and takes it with
// Enter, as the user picks an item (the one already chosen included).
void pick(QComboBox* ring, int value) {
    const int target = ring->findData(value);
    ASSERT_GE(target, 0) << ring->objectName().toStdString() << " has no item " << value;
    ring->showPopup();
    QAbstractItemView* list = ring->view();
    ASSERT_TRUE(list->isVisible());
    while (list->currentIndex().row() < target) QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex().row() > target) QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_FALSE(list->isVisible());
}

void turnWheel(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void clickUpArrow(QSpinBox* numeric) {
    QStyleOptionSpinBox option;
    option.initFrom(numeric);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = numeric->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = numeric->hasFrame();
    const QRect up = numeric->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                      QStyle::SC_SpinBoxUp, numeric);
    ASSERT_TRUE(up.isValid());
    QTest::mouseClick(numeric, Qt::LeftButton, Qt::NoModifier, up.center());
}

class ControlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
    }
    MainWindow& w() { return s_.window(); }
    double splitCursorX(SpectrumGraph graph) {
        return w().evaluation().graph(graph).cursor(11).position().x;
    }
    // Shows `p` as the current set 0, as after a Get.
    void show(const ParameterSet& p) {
        s_.state.config.paramSet(0) = p;
        s_.state.currentSet = 0;
        w().panel().showParameterSet(0);
    }

    WindowSession s_;
};

TEST_F(ControlInputTest, TypedAddressesFormTheListLatestFirstAndDimAccept) {
    w().showMainPage(MainPage::Connection);
    pick(control<QComboBox>(w(), "DROPComType"), 1);
    QComboBox* address = control<QComboBox>(w(), "STRINGipAddress");
    ASSERT_FALSE(address->isHidden());
    QLineEdit* field = address->lineEdit();
    QPushButton* accept = control<QPushButton>(w(), "CBTNAcceptComSetting");
    accept->setEnabled(true);

    std::vector<std::string> expected;
    for (int i = 1; i <= 11; ++i) {
        const std::string typed = "192.168.7." + std::to_string(100 + i);
        typeAndEnter(field, QString::fromStdString(typed));
        expected.insert(expected.begin(), typed);
    }
    expected.resize(10);
    EXPECT_EQ(w().connectionPage().addressList(), expected);
    EXPECT_EQ(s_.state.ipAddress, "192.168.7.111");
    EXPECT_FALSE(accept->isEnabled());

    // An address the list holds moves to the top instead of repeating.
    typeAndEnter(field, QStringLiteral("192.168.7.105"));
    const std::vector<std::string> list = w().connectionPage().addressList();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "192.168.7.105");
    EXPECT_EQ(std::count(list.begin(), list.end(), "192.168.7.105"), 1);

    // Leaving the field enters the address as Enter does.
    accept->setEnabled(true);
    typeWithoutEnter(field, QStringLiteral("10.20.30.40"));
    QFocusEvent tabbedAway(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &tabbedAway);
    EXPECT_EQ(w().connectionPage().addressList().front(), "10.20.30.40");
    EXPECT_EQ(s_.state.ipAddress, "10.20.30.40");
    EXPECT_FALSE(accept->isEnabled());
}

TEST_F(ControlInputTest, EveryStepOfTheSplitFrequencyMovesTheSplitCursor) {
    w().showMainPage(MainPage::PA2);
    QSpinBox* split = control<QSpinBox>(w(), "NUMsplitfreq");
    const double before = splitCursorX(SpectrumGraph::Large);
    ASSERT_NE(before, 50.0);

    // Digits are not a finished entry yet; Enter is.
    typeWithoutEnter(split, QStringLiteral("509"));
    EXPECT_EQ(split->value(), 509);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Large), before);
    QTest::keyClick(split, Qt::Key_Return);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Large), 50.0);

    QTest::keyClick(split, Qt::Key_Up);
    ASSERT_EQ(split->value(), 510);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Large), 51.0);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Small), 51.0);

    turnWheel(split, -1);
    ASSERT_EQ(split->value(), 509);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Large), 50.0);

    clickUpArrow(split);
    ASSERT_EQ(split->value(), 510);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Large), 51.0);
}

TEST_F(ControlInputTest, TheSplitCursorOfThe3DPageFollowsTheSplitFrequency) {
    ParameterSet p;
    p.calcMode = 13;
    p.spectraAreaSplit = 777;
    show(p);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Eval), 77.0);

    w().showMainPage(MainPage::PA2);
    QSpinBox* split = control<QSpinBox>(w(), "NUMsplitfreq");
    typeAndEnter(split, QStringLiteral("333"));
    EXPECT_EQ(splitCursorX(SpectrumGraph::Eval), 33.0);
    QTest::keyClick(split, Qt::Key_Down);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Eval), 33.0);
    typeAndEnter(split, QStringLiteral("340"));
    QTest::keyClick(split, Qt::Key_Down);
    EXPECT_EQ(splitCursorX(SpectrumGraph::Eval), 33.0);
}

TEST_F(ControlInputTest, PickingTheItemAlreadyChosenKeepsTheEdits) {
    ParameterSet p;
    p.calcMode = 5;
    p.digOutMode = 2;
    p.maxVectorNo = 10;
    show(p);
    TeachTableEditor& table = w().teachTable();
    const double taught = table.cell(1, 1);

    // A typed cell edit survives picking the calculation mode already chosen.
    w().showMainPage(MainPage::TeachTable);
    QTableWidget* grid = control<QTableWidget>(w(), "TABLEteach");
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    typeAndEnter(editor, QStringLiteral("999"));
    ASSERT_EQ(table.cell(1, 1), 999.0);
    w().showMainPage(MainPage::PA1);
    pick(control<QComboBox>(w(), "DROPcalcmode"), 5);
    EXPECT_EQ(table.cell(1, 1), 999.0);

    // A typed vector number survives picking BINARY again.
    QSpinBox* maxVec = control<QSpinBox>(w(), "NUMmaxvec");
    typeAndEnter(maxVec, QStringLiteral("12"));
    ASSERT_EQ(maxVec->value(), 12);
    pick(control<QComboBox>(w(), "DROPoutmode"), 2);
    EXPECT_EQ(maxVec->value(), 12);

    // Another mode is a change: the cells are reloaded from the record.
    pick(control<QComboBox>(w(), "DROPcalcmode"), 6);
    EXPECT_EQ(table.cell(1, 1), taught);
}

}  // namespace
}  // namespace kavrel::test
