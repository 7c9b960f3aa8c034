/*
 * Drives the evaluation display inside a real main window and checks what it leaves in the plots,
 * cursors and widgets. Each test writes the shared session state (parameters, run result, teach
 * rows, sample buffers) and sets the switches it depends on, then calls a draw or show method and
 * reads the result back from the widgets. The display takes its input from that state when called,
 * so state and switches have to be set before the call. Raw values are scaled integers:
 * frequencies are in tenths of an axis unit, and a result exposure is divided by 1000 for its
 * entry field.
 */
#include "window/acquisition/evaluation_display.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/video_plot.h"
#include "qcustomplot.h"
#include "window/acquisition/display_graph.h"
#include "window/panel/mode_layout_view.h"
#include "window/panel/parameter_panel.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// GoogleTest builds a new fixture object for each test, so a test may overwrite parameters, rows
// and switches without restoring them. Within one test the state persists, and several tests rely
// on that between their steps.
class EvaluationDisplayTest : public ::testing::Test {
  protected:
    // Bins 1 to 127 form a ramp of 101 to 227, so an expected value follows from its index. Bin 0
    // gets 999, far above the ramp: it shows whether a draw cleared the bin, and it would spoil
    // the autoscale range if it were left in.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        for (std::size_t i = 0; i < 128; ++i)
            s_.state.spectrumPlot[i] = static_cast<std::int16_t>(100 + i);
        s_.state.spectrumPlot[0] = 999;
    }
    MainWindow& w() { return s_.window(); }
    EvaluationDisplay& display() { return w().evaluation(); }
    ParameterSet& params() { return s_.state.currentParams(); }
    PlotPoint cursor(SpectrumGraph g, int n) { return display().graph(g).cursor(n).position(); }
    // Resolves the current teach table on each call, so a change of the current set can redirect
    // later calls. The reference lets tests edit the row in place.
    TeachVector& row(std::size_t r) { return s_.state.currentTeachTable().rows[r]; }

    WindowSession s_;
};

// Cursor 1 follows the result frequency, cursor 2 the evaluated point, cursors 3 to 5 the FIR
// markers and cursor 10 the spectra sum. Which of them move depends on firFilterType.
TEST_F(EvaluationDisplayTest, SpectrumPlotClearsBin0AndPlacesFreqAndFirCursors) {
    params().calcMode = 0;
    params().firFilterType = 1;
    params().firFilterNpoint = 3;
    RunResult& r = s_.state.runResult;
    // 123 tenths end up at x = 12.0, not 12.3, because the cursor sits on a whole bin.
    r.freq = 123;
    r.ampl = 500;
    r.firMarkers[0] = 10, r.firMarkers[1] = 20, r.firMarkers[2] = 30;
    // With autoscale off the y axis must show the fixed range 0..1024, whatever the data holds.
    control<QCheckBox>(w(), "PageSpectrum", "CHKautoscale")->setChecked(false);

    display().PlotSpectrum(SpectrumGraph::Large);

    QCustomPlot* plot = display().graph(SpectrumGraph::Large).plot();
    ASSERT_EQ(plot->graphCount(), 2);
    EXPECT_EQ(plot->graph(0)->pen().color(), QColor(0, 255, 0));
    EXPECT_EQ(plot->graph(1)->pen().color(), QColor(0, 0, 255));
    EXPECT_NE(plot->graph(0)->lineStyle(), plot->graph(1)->lineStyle());
    // Drawing writes to the shared buffer itself: the 999 from SetUp is replaced by 0 in the
    // state, not just in the plotted copy.
    EXPECT_EQ(s_.state.spectrumPlot[0], 0);
    EXPECT_EQ(plot->graph(1)->data()->at(0)->value, 0.0);
    EXPECT_EQ(plot->graph(1)->data()->at(127)->value, 227.0);
    EXPECT_EQ(plot->xAxis->range(), QCPRange(0, 127));
    EXPECT_EQ(plot->yAxis->range(), QCPRange(0, 1024));
    EXPECT_EQ(cursor(SpectrumGraph::Large, 1), (PlotPoint{12.0, 2.0}));
    // FREQUENCY <N> alone: the evaluated point is the first marker at the top of the axis.
    EXPECT_EQ(cursor(SpectrumGraph::Large, 2), (PlotPoint{10.0, 1024.0}));
    EXPECT_EQ(cursor(SpectrumGraph::Large, 3), (PlotPoint{10.0, 2.0}));
    EXPECT_EQ(cursor(SpectrumGraph::Large, 5), (PlotPoint{30.0, 2.0}));
    // The remaining cursors fall back to the frequency position, so none of them is left at a
    // stale place.
    for (int c = 6; c <= 10; ++c)
        EXPECT_EQ(cursor(SpectrumGraph::Large, c), (PlotPoint{12.0, 2.0}));

    // SPECTRA SUM alone leaves cursors 1 and 2 where they stood.
    params().firFilterType = 4;
    // A new frequency makes the difference visible: cursor 10 goes to 400 / 10 = 40.0, while
    // cursors 1 and 2 keep the positions of the previous draw.
    r.freq = 400;
    display().PlotSpectrum(SpectrumGraph::Large);
    EXPECT_EQ(cursor(SpectrumGraph::Large, 1), (PlotPoint{12.0, 2.0}));
    EXPECT_EQ(cursor(SpectrumGraph::Large, 2), (PlotPoint{10.0, 1024.0}));
    EXPECT_EQ(cursor(SpectrumGraph::Large, 10), (PlotPoint{40.0, 2.0}));

    // Autoscale fits the data with room above the top (227 * 1.05), rounded out to a step of
    // 50; the other graphs stayed untouched.
    control<QCheckBox>(w(), "PageSpectrum", "CHKautoscale")->setChecked(true);
    display().PlotSpectrum(SpectrumGraph::Large);
    EXPECT_EQ(plot->yAxis->range(), QCPRange(0, 250));
    EXPECT_EQ(display().graph(SpectrumGraph::Small).plot()->graphCount(), 0);
}

TEST_F(EvaluationDisplayTest, SpectrumFreeModesDrawNoSpectrum) {
    for (const int mode : {3, 4, 10}) {
        params().calcMode = static_cast<std::uint16_t>(mode);
        // Bin 0 is set again on each pass so that one mode cannot hide the effect of another. In
        // these modes the draw has to return before it clears the bin, hence the check that 999
        // survives.
        s_.state.spectrumPlot[0] = 999;
        for (SpectrumGraph g : {SpectrumGraph::Small, SpectrumGraph::Large, SpectrumGraph::Eval}) {
            display().PlotSpectrum(g);
            EXPECT_EQ(display().graph(g).plot()->graphCount(), 0) << mode;
        }
        EXPECT_EQ(s_.state.spectrumPlot[0], 999) << mode;
    }
}

TEST_F(EvaluationDisplayTest, VideoPlotIsOneRedProfileScaledAfterItsSwitch) {
    // The ramp ends at 255 * 3 = 765, well below videoMax, so the fixed and the autoscaled upper
    // limits cannot be confused.
    for (std::size_t i = 0; i < 256; ++i)
        s_.state.videoBuffer[i] = static_cast<std::int16_t>(i * 3);
    s_.state.videoMax = 4000;
    control<QCheckBox>(w(), "PageVideo", "CHKautoscale")->setChecked(false);
    // The two graphs have separate switches, one on the video page and one outside it. Both are
    // turned off so that both graphs show videoMax as their upper limit.
    control<QCheckBox>(w(), "CHKvideoAutoscale")->setChecked(false);
    display().PlotVideo(VideoGraph::Large);
    display().PlotVideo(VideoGraph::Small);
    QCustomPlot* large = display().graph(VideoGraph::Large).plot();
    ASSERT_EQ(large->graphCount(), 1);
    EXPECT_EQ(large->graph(0)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(large->graph(0)->data()->at(5)->key, s_.state.videoXValues[5]);
    EXPECT_EQ(large->graph(0)->data()->at(5)->value, 15.0);
    // The lower limits differ on purpose in the expectations: the large graph starts at 1, the
    // small one at 0.
    EXPECT_EQ(large->yAxis->range(), QCPRange(1, 4000));
    EXPECT_EQ(display().graph(VideoGraph::Small).plot()->yAxis->range(), QCPRange(0, 4000));
    // The x axis spans the profile's pixel positions, the whole line whatever its length.
    EXPECT_EQ(large->xAxis->range().upper, s_.state.videoXValues[255]);

    // Autoscale: the profile 0..765 rounded out to a step of 100.
    control<QCheckBox>(w(), "PageVideo", "CHKautoscale")->setChecked(true);
    display().PlotVideo(VideoGraph::Large);
    // Unlike the spectrum, the profile gets no 5 % headroom: 765 rounds up to 800, whereas 765 *
    // 1.05 = 803.25 would have gone to 900.
    EXPECT_EQ(large->yAxis->range(), QCPRange(0, 800));
}

TEST_F(EvaluationDisplayTest, DraggingTheSplitCursorCouplesOverviewAndSpectrumPages) {
    // Starts from a value unlike the expected one, so that 123 can only come from the handler.
    control<QSpinBox>(w(), "NUMsplitfreq")->setValue(500);
    display().graph(SpectrumGraph::Small).cursor(11).moveTo({12.34, 1.0});
    // Moving a cursor in code is followed by calling the handler by hand. The handler turns 12.34
    // into 123 tenths for the entry and passes the position on to the large graph. That cursor
    // keeps 12.34, so the rounded entry value is not written back over it.
    display().CC_GRAPHSpectraSmall(Event::ValChanged);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMsplitfreq")->value(), 123);
    EXPECT_EQ(cursor(SpectrumGraph::Large, 11).x, 12.34);

    // The evaluation page has its own split cursor. Moving it to 40.0 would mean 400 in the entry
    // if it were coupled, but the entry and the other two graphs stay as they were.
    display().graph(SpectrumGraph::Eval).cursor(11).moveTo({40.0, 1.0});
    display().CC_GRAPHspectrumEval(Event::ValChanged);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMsplitfreq")->value(), 123);
    EXPECT_EQ(cursor(SpectrumGraph::Small, 11).x, 12.34);
    EXPECT_EQ(cursor(SpectrumGraph::Large, 11).x, 12.34);
}

TEST_F(EvaluationDisplayTest, TheMouseDragsTheSplitCursor) {
    // A mode with a spectrum: the spectrum-free start-up mode dims the spectrum graphs.
    w().modeLayout().showModePages(showModePages(0));
    // The pixel conversions below need a plot with a real size, so the window is shown and the tab
    // selected first.
    w().show();
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(1);
    QCustomPlot* plot = display().graph(SpectrumGraph::Large).plot();
    plot->xAxis->setRange(0, 127);
    // 200 tenths put the split cursor at x = 20.0, exactly where the press will land. A press
    // elsewhere might not pick it up.
    display().showSplitFrequency(200);
    // An immediate replot brings the axis geometry up to date. coordToPixel uses that geometry, so
    // computing the points earlier could give stale pixels.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QPointF from(plot->xAxis->coordToPixel(20.0), plot->yAxis->coordToPixel(500.0));
    const QPointF to(plot->xAxis->coordToPixel(60.0), from.y());
    QMouseEvent press(QEvent::MouseButtonPress, from, plot->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Qt's convention for a move is no causing button but the left one in the held set. The
    // release is the reverse: left as the cause, nothing held any more.
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, plot->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &press);
    QCoreApplication::sendEvent(plot, &move);
    QCoreApplication::sendEvent(plot, &release);
    // The drag goes through pixels, so the cursor need not land on 60.0 exactly. The 0.5 allowed
    // here equals the 5 tenths allowed for the entry below.
    EXPECT_NEAR(cursor(SpectrumGraph::Large, 11).x, 60.0, 0.5);
    EXPECT_NEAR(cursor(SpectrumGraph::Small, 11).x, 60.0, 0.5);
    EXPECT_NEAR(control<QSpinBox>(w(), "NUMsplitfreq")->value(), 600, 5);
}

// One row of the truth table: the state bits given to the run result, and the expected lamps and
// label colour.
struct IndicatorCase {
    std::uint16_t stateBits;
    bool lampA;
    bool lampB;
    QColor setLabel;
};

TEST_F(EvaluationDisplayTest, RunResultLampsAndSetLabelsFollowTheStateBits) {
    // The bits do not act independently. Value 3 lights both lamps, yet 7, which contains the same
    // two bits, lights neither. The label is green for 1 alone and black for the other three
    // values.
    for (const IndicatorCase& c : {IndicatorCase{1, true, false, QColor(0, 128, 0)},
                                   IndicatorCase{2, false, true, QColor(0, 0, 0)},
                                   IndicatorCase{3, true, true, QColor(0, 0, 0)},
                                   IndicatorCase{7, false, false, QColor(0, 0, 0)}}) {
        s_.state.runResult.stateBits = c.stateBits;
        display().ShowRunResult(0);
        EXPECT_EQ(control<QLabel>(w(), "LEDstateA")->property("lampOn").toBool(), c.lampA)
            << c.stateBits;
        EXPECT_EQ(control<QLabel>(w(), "LEDstateB")->property("lampOn").toBool(), c.lampB)
            << c.stateBits;
        EXPECT_EQ(control<QLabel>(w(), "TEXTsetLabel")->palette().color(QPalette::WindowText),
                  c.setLabel);
    }
    // The page labels follow only while SET1 is displayed.
    s_.state.runResult.stateBits = 1;
    display().ShowRunResult(0);
    EXPECT_NE(control<QLabel>(w(), "PagePa1", "TEXTsetName")->palette().color(QPalette::WindowText),
              QColor(0, 128, 0));
    // The set is switched directly in the state. ShowRunResult reads it when called, so the same
    // state bits now colour the page labels too.
    s_.state.currentSet = 1;
    display().ShowRunResult(0);
    EXPECT_EQ(control<QLabel>(w(), "PagePa1", "TEXTsetName")->palette().color(QPalette::WindowText),
              QColor(0, 128, 0));
    EXPECT_EQ(
        control<QLabel>(w(), "PageTeach", "TEXTsetName")->palette().color(QPalette::WindowText),
        QColor(0, 128, 0));
}

TEST_F(EvaluationDisplayTest, RunResultMarksTheMatchedRowAndColoursTheVectorIndicator) {
    RunResult& r = s_.state.runResult;
    QTableWidget* table = control<QTableWidget>(w(), "TABLEteach");
    QSpinBox* vector = control<QSpinBox>(w(), "NUMresultVector");
    r.freq = 321, r.ampl = 77, r.area = 600, r.vlen = 40, r.dmmv = 9, r.signedResult = -12;
    r.group = 2, r.exposure = 12345, r.ledPower = 80;
    // Gives 1, 11, 21, 31, 41. No entry is 0, so a blanked correlation table can later be told
    // from a filled one.
    for (std::size_t i = 0; i < 5; ++i) r.correlations[i] = static_cast<std::int16_t>(10 * i + 1);

    r.matchedVector = 4;
    display().ShowRunResult(0);
    // Columns 0 and 8 are both checked because the highlight covers the row, not one cell. Row 3
    // stays white to show that the match is used as a zero-based index.
    EXPECT_EQ(table->item(4, 0)->background().color(), QColor(128, 255, 128));
    EXPECT_EQ(table->item(4, 8)->background().color(), QColor(128, 255, 128));
    EXPECT_EQ(table->item(3, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_EQ(vector->value(), 4);
    EXPECT_EQ(vector->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(vector->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(control<QTableWidget>(w(), "TABLEcorrelation")->item(4, 0)->text(), "41");
    EXPECT_EQ(control<QSpinBox>(w(), "NUMresultFreq")->value(), 321);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMresultSigned")->value(), -12);
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(w(), "NUMresultExposure")->value(), 12.345);

    // No match: nothing green, the row of NUMrow bold, 255 on red.
    r.matchedVector = 255;
    // NUMrow has to be set before the call, since the bold row is worked out during ShowRunResult.
    // Row 4, green from the previous call, must be reset to white by the same call.
    control<QSpinBox>(w(), "NUMrow")->setValue(6);
    display().ShowRunResult(0);
    EXPECT_EQ(table->item(4, 0)->background().color(), QColor(255, 255, 255));
    EXPECT_TRUE(table->item(6, 2)->font().bold());
    EXPECT_EQ(vector->value(), 255);
    EXPECT_EQ(vector->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(vector->palette().color(QPalette::Text), QColor(255, 255, 255));

    // The input chose the other set: the correlations say nothing about this table.
    s_.state.config.paramSet(0).extTriggerMode = 3;
    r.stateBits = 1;
    // 2 is a valid row, so a white background here means that the match was suppressed, not that
    // there was none. Likewise the first correlation would read 1 if it were still shown.
    r.matchedVector = 2;
    display().ShowRunResult(0);
    EXPECT_EQ(control<QTableWidget>(w(), "TABLEcorrelation")->item(0, 0)->text(), "0");
    EXPECT_EQ(table->item(2, 0)->background().color(), QColor(255, 255, 255));
}

TEST_F(EvaluationDisplayTest, SlidersFollowTheSensorsRegulationInTheDynamicModes) {
    s_.state.runResult.exposure = 12345;
    s_.state.runResult.ledPower = 80;
    params().exposureMode = 2;
    // Remembered rather than assumed, so the check that mode 2 leaves the power slider alone does
    // not depend on its start value.
    const int powerBefore = control<QSlider>(w(), "SLIDEPower")->value();
    display().ShowRunResult(0);
    EXPECT_EQ(control<QSlider>(w(), "SLIDEexposureTime")->value(), 12345);
    // The exposure entry and its label follow the slider.
    EXPECT_EQ(control<QLabel>(w(), "TEXTexposureValue")->text(), "12.345");
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(w(), "NUMexposureTime")->value(), 12.345);
    EXPECT_EQ(control<QSlider>(w(), "SLIDEPower")->value(), powerBefore);
    // Mode 1 hands the power to the sensor: the slider that mode 2 left untouched now takes the 80
    // from the run result.
    params().exposureMode = 1;
    display().ShowRunResult(0);
    EXPECT_EQ(control<QSlider>(w(), "SLIDEPower")->value(), 80);
}

TEST_F(EvaluationDisplayTest, TeachVectors2DDrawOnlyTheModesGraphAndTheExposureBand) {
    params().maxVectorNo = 3;
    // Row 0 spans FREQ 17.0 to 23.0 and row 2 spans 37.0 to 43.0, so the upper extent of 43 comes
    // from the last row. The lower extent comes from the row changed below.
    for (std::size_t r = 0; r < 3; ++r) {
        row(r).frequency = static_cast<std::uint16_t>(200 + 100 * r);
        row(r).amplitude = static_cast<std::uint16_t>(300 + 50 * r);
        row(r).areaRatio = static_cast<std::uint16_t>(400 + 20 * r);
        row(r).tolerance = 30;
        row(r).exposureTime = 500;
        row(r).exposureTolerance = 100;
    }
    row(1).frequency = 10;  // FREQ 1.0 -+ 3.0 reaches below the axis: drawn from 1.0 in mode 0
    row(1).areaRatio = 10;  // AREA band from 1.0 in mode 6
    s_.state.currentRow = 2;

    display().DrawTeachVectors2D(0, s_.state.currentTeachTable());
    EXPECT_FALSE(display().graph2D(0).plot()->isHidden());
    for (std::size_t g = 1; g < kProjectionCount2D; ++g)
        EXPECT_TRUE(display().graph2D(g).plot()->isHidden()) << g;
    EXPECT_EQ(display().graph2D(0).shapeCount(), 3u);
    EXPECT_EQ(display().graph2D(0).shapes()[1].x, (AxisRange{1.0, 4.0}));
    // Three frequency shapes but a single exposure band: the exposure graph does not show one band
    // per row.
    EXPECT_EQ(display().exposure().shapeCount(), 1u);
    // Row 2's band starts at 1.0 after its raise, which still widens the extent.
    EXPECT_EQ(s_.state.teachExtents.freqMin, 1);
    EXPECT_EQ(s_.state.teachExtents.freqMax, 43);
    // The x of 1.0 is the frequency of row(1), although currentRow is 2. The index row(2) would
    // have given 40.0.
    EXPECT_EQ(cursor(SpectrumGraph::Small, 1), (PlotPoint{1.0, 5.0}));

    // Drawing another mode must also empty the graph it hides. Without that, the three shapes of
    // mode 0 would still be there when graph 0 is shown again.
    display().DrawTeachVectors2D(6, s_.state.currentTeachTable());
    EXPECT_TRUE(display().graph2D(0).plot()->isHidden());
    EXPECT_FALSE(display().graph2D(1).plot()->isHidden());
    EXPECT_EQ(display().graph2D(0).shapeCount(), 0u);
    EXPECT_EQ(display().graph2D(1).shapeCount(), 3u);
    const QCPItemEllipse* ellipse = nullptr;
    // The plot holds items of other kinds as well. qobject_cast yields null for those, and the
    // loop stops at the first ellipse.
    for (int i = 0; i < display().graph2D(1).plot()->itemCount() && !ellipse; ++i)
        ellipse = qobject_cast<QCPItemEllipse*>(display().graph2D(1).plot()->item(i));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->pen().color(), toQColor(rowColour(1)));
    // Without a fill, overlapping bands stay visible through one another.
    EXPECT_EQ(ellipse->brush().style(), Qt::NoBrush);
}

TEST_F(EvaluationDisplayTest, TeachVectors3DDrawEveryProjection) {
    params().maxVectorNo = 21;
    for (std::size_t r = 0; r < kTeachRows; ++r) {
        // Must come first in the loop body: it wipes the values set by earlier code, and anything
        // assigned before it would be lost.
        row(r) = {};
        row(r).frequency = static_cast<std::uint16_t>(100 + 40 * r);
        row(r).amplitude = row(r).areaRatio = row(r).vlen = row(r).dmmv =
            static_cast<std::uint16_t>(100 + 30 * r);
        row(r).exposureTime = 400;
        row(r).tolerance = 20;
    }
    display().DrawTeachVectors3D(13, s_.state.currentTeachTable());
    for (std::size_t g = 0; g < kProjectionCount3D; ++g)
        EXPECT_EQ(display().graph3D(g).shapeCount(), kTeachRows) << g;
    EXPECT_EQ(control<QTabWidget>(w(), "TABdisplay")->currentIndex(), 4);
    // The exposure extent is 400 -+ 20, taken from the row's general tolerance and kept in the
    // unit of the teach table.
    EXPECT_EQ(s_.state.teachExtents.exptMin, 380);
    EXPECT_EQ(s_.state.teachExtents.exptMax, 420);

    // The current result lands inside the extents with FREQ labels in tenths.
    s_.state.runResult.freq = 5000;
    s_.state.runResult.exposure = 4000;
    display().ShowCurrentResult3D();
    DisplayGraph& freqArea = display().graph3D(0);
    // The expected axis goes through the same margin helper as the display, so this check follows
    // a change of the margin itself. Here the axis stays in raw tenths and the label scale of 10
    // converts the texts.
    const AxisRange freqAxis = withZoomMargin({static_cast<double>(s_.state.teachExtents.freqMin),
                                               static_cast<double>(s_.state.teachExtents.freqMax)});
    EXPECT_EQ(freqArea.plot()->xAxis->range(), QCPRange(freqAxis.min, freqAxis.max));
    EXPECT_EQ(freqArea.cursor(1).position().x, s_.state.teachExtents.freqMax);
    EXPECT_EQ(freqArea.xLabelScale(), 10.0);
    EXPECT_EQ(display().graph3D(8).cursor(1).position().y, 400.0);
}

TEST_F(EvaluationDisplayTest, CurrentResult2DFollowsTheZoomSwitch) {
    params().maxVectorNo = 1;
    row(0).frequency = 300, row(0).amplitude = 500, row(0).tolerance = 50;
    row(0).exposureTime = 1000, row(0).exposureTolerance = 200;
    display().DrawTeachVectors2D(5, s_.state.currentTeachTable());
    RunResult& r = s_.state.runResult;
    // 1500 tenths are 150.0, outside both the full axis and the taught band, so the cursor must be
    // clamped to 127 without zoom and to 35 with it. The amplitude 480 fits both ranges and stays
    // put. matchedVector 0 is a real match with the first row.
    r.freq = 1500, r.ampl = 480, r.exposure = 9000, r.matchedVector = 0;

    control<QCheckBox>(w(), "CHKzoom")->setChecked(false);
    display().ShowCurrentResult2D();
    DisplayGraph& freqAmpl = display().graph2D(0);
    EXPECT_EQ(freqAmpl.plot()->xAxis->range(), QCPRange(0, 127));
    EXPECT_EQ(freqAmpl.plot()->yAxis->range(), QCPRange(0, 1024));
    EXPECT_EQ(freqAmpl.cursor(1).position(), (PlotPoint{127.0, 480.0}));
    EXPECT_EQ(display().exposure().cursor(1).position(), (PlotPoint{50.0, 9.0}));
    // The matched row's band with the taught exposure.
    EXPECT_EQ(display().exposure().cursor(2).position(), (PlotPoint{50.0, 10.0}));
    EXPECT_EQ(display().exposure().shapeCount(), 1u);

    control<QCheckBox>(w(), "CHKzoom")->setChecked(true);
    display().ShowCurrentResult2D();
    // The extents 25..35 and 450..550 with their margin; the cursor stays inside the extent.
    EXPECT_EQ(freqAmpl.plot()->xAxis->range(), QCPRange(24, 36));
    EXPECT_EQ(freqAmpl.plot()->yAxis->range(), QCPRange(444, 556));
    EXPECT_EQ(freqAmpl.cursor(1).position(), (PlotPoint{35.0, 480.0}));
    // The taught band 1000 -+ 200 reads 8..12 on this axis, and the margin adds 1 on either side.
    EXPECT_EQ(display().exposure().plot()->yAxis->range(), QCPRange(7, 13));
}

TEST_F(EvaluationDisplayTest, AutoscaleShowsTheTallestPeakWhole) {
    params().calcMode = 13;
    // One bin rises far above the ramp, which otherwise ends at 227, so a range fitted to anything
    // but the peak would cut it off.
    s_.state.spectrumPlot[40] = 900;
    control<QCheckBox>(w(), "PageSpectrum", "CHKautoscale")->setChecked(true);
    // The page switch and this one are both on because the loop covers graphs on different pages.
    control<QCheckBox>(w(), "CHKspectrumAutoscale")->setChecked(true);
    for (SpectrumGraph g : {SpectrumGraph::Small, SpectrumGraph::Large, SpectrumGraph::Eval}) {
        SCOPED_TRACE(static_cast<int>(g));
        display().PlotSpectrum(g);
        const QCPRange shown = display().graph(g).plot()->yAxis->range();
        // The peak stays clear of the top edge by a visible margin; the base line shows too.
        EXPECT_GE((shown.upper - 900.0) / shown.size(), 0.03) << shown.upper;
        EXPECT_LE(shown.lower, 0.0);
        EXPECT_LE(shown.upper, 1000.0);  // scaled to the data, not the manual 1024
    }
}

TEST_F(EvaluationDisplayTest, TickLabelsOfThe3DPageStayApartAtTheDefaultSize) {
    w().show();
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(4);
    for (std::uint16_t mode = 11; mode <= 16; ++mode) {
        SCOPED_TRACE(mode);
        params().calcMode = mode;
        params().maxVectorNo = 5;
        // The panel is refreshed after the parameters change, so that the page is arranged for the
        // new mode before anything is measured.
        w().panel().showParameterSet(s_.state.currentSet);
        display().PlotSpectrum(SpectrumGraph::Eval);
        // Lets pending layout and show events run, since visibility and pixel sizes are read right
        // after this.
        QCoreApplication::processEvents();
        int checked = 0;
        for (QCustomPlot* plot :
             control<QWidget>(w(), "PageEval3d")->findChildren<QCustomPlot*>()) {
            // Hidden projections have no meaningful geometry for this mode. The counter makes sure
            // the skipping cannot leave the loop with next to nothing to check.
            if (!plot->isVisible()) continue;
            ++checked;
            // Ticks and labels are generated during a replot, so it has to happen now, before the
            // vectors are read.
            plot->replot(QCustomPlot::rpImmediateRefresh);
            for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
                const QFontMetrics metrics(axis->tickLabelFont());
                const QVector<double> ticks = axis->tickVector();
                const QVector<QString> labels = axis->tickVectorLabels();
                for (qsizetype i = 1; i < ticks.size(); ++i) {
                    // The absolute value is needed because pixel y runs downwards while the axis
                    // values rise.
                    const double gap =
                        std::abs(axis->coordToPixel(ticks[i]) - axis->coordToPixel(ticks[i - 1]));
                    // Labels are centred on their ticks, so neighbours on the x axis need half of
                    // each width plus 3 pixels: widths of 20 and 26 need 23 + 3 = 26. On the y
                    // axis they are stacked, and one line height is enough.
                    const double needed = axis == plot->xAxis
                                              ? (metrics.horizontalAdvance(labels[i]) +
                                                 metrics.horizontalAdvance(labels[i - 1])) /
                                                        2.0 +
                                                    3.0
                                              : metrics.height();
                    EXPECT_GE(gap, needed)
                        << plot->objectName().toStdString() << " " << labels[i - 1].toStdString()
                        << "|" << labels[i].toStdString();
                }
            }
        }
        EXPECT_GE(checked, 4);
    }
}

}  // namespace
}  // namespace kavrel::test
