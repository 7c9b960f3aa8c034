/*
 * Runs the real window against simulated sensors and checks how taught rows appear in the 2D and
 * 3D evaluation graphs. A test writes a sensor memory image holding chosen rows, starts a
 * simulator on it, connects over TCP and then compares the graphs' shapes, axes and cursors with
 * those rows. The simulator has to be ready before the window connects, and events have to be
 * processed before shapes or ranges are read. Tests that need a running loop count good status
 * lines and press Stop from a watcher armed before the start button is clicked. The last test
 * needs no sensor and checks scrolling in a small window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <set>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/config/row_colour.h"
#include "core/teach/overlap_marks.h"
#include "qcustomplot.h"
#include "sim/sensor_memory.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/acquisition/large_projection.h"
#include "window/widgets/layered_plot.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Tab indexes within TABdisplay, counted from 0. They have to follow the order of the tabs in the
// window.
constexpr int kEval2dPage = 3;
constexpr int kEval3dPage = 4;
// Index passed to graph2D(); the one below goes to graph3D() and is also the first of the three
// projections 4, 7 and 8 that the mode 13 tests look at.
constexpr std::size_t kFreqAmpl2D = 0;
constexpr std::size_t kVlenAmpl3D = 4;

// Builds one taught row from the values the tests vary and derives the rest: dmmv is half of vlen,
// and exposureTime rises with the amplitude. For ampl 620 the exposure is 300 + 620 / 4 = 455. The
// tolerance is given in the same raw units as the frequency, so 25 around 210 means 185 to 235.
TeachVector taught(std::uint16_t freq, std::uint16_t ampl, std::uint16_t area, std::uint16_t vlen,
                   std::uint16_t tolerance) {
    TeachVector v;
    v.frequency = freq;
    v.amplitude = ampl;
    v.areaRatio = area;
    v.vlen = vlen;
    v.dmmv = static_cast<std::uint16_t>(vlen / 2);
    v.exposureTime = static_cast<std::uint16_t>(300 + ampl / 4);
    v.tolerance = tolerance;
    v.exposureTolerance = 50;
    return v;
}

// Four rows apart from each other and, in row 5, the wide row that matches every part.
const std::vector<TeachVector> kFourRowsAndAWideOne = {
    taught(210, 620, 410, 340, 25), taught(305, 760, 520, 450, 30), taught(402, 880, 600, 520, 20),
    taught(515, 500, 700, 610, 35), taught(350, 135, 500, 300, 300)};

// Three rows of another sensor, far from the first one's.
const std::vector<TeachVector> kOtherSensorRows = {taught(800, 250, 150, 800, 15),
                                                   taught(900, 300, 180, 900, 15),
                                                   taught(1000, 350, 210, 950, 15)};

// Starts from the factory configuration and overwrites only what the tests depend on. Both
// parameter sets get the same mode and rows, so a test sees the same rows whichever set the window
// shows. maxVectorNo has to match the number of rows, because the tests expect exactly that many
// row shapes.
SensorConfiguration sensorWith(std::uint16_t calcMode, const std::vector<TeachVector>& rows) {
    SensorConfiguration config = sim::factoryConfiguration();
    for (int set = 0; set < 2; ++set) {
        config.paramSet(set).calcMode = calcMode;
        config.paramSet(set).maxVectorNo = static_cast<std::uint16_t>(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) config.teachTable(set).rows[r] = rows[r];
    }
    return config;
}

// Rows 1 and 2 share their boxes in every feature, row 3 lies apart from both.
const std::vector<TeachVector> kTwoOverlappingAndOneApart = {
    taught(300, 400, 410, 340, 25), taught(340, 440, 450, 380, 25), taught(700, 900, 800, 700, 25)};

// The rows (from 1) whose shapes carry an overlap mark in `graph`: a dashed wide frame in the
// mark colour over the row's own shape, which keeps its row colour. Rows 16..21 repeat the colours
// of rows 1..6, so the tables here hold fewer rows.
std::set<int> markedRows(const DisplayGraph& graph) {
    // Matching goes from mark to row: a mark has no row number, so its box is compared with the
    // solid shapes, and the colour of the one with the same x and y gives the row. Two rows with
    // identical boxes would therefore both be reported for a single mark.
    std::set<int> rows;
    for (const PlotShape& mark : graph.shapes()) {
        if (mark.frame != kOverlapMarkColour) continue;
        // Non-fatal, so a mark with the wrong style fails the test but its row is still collected.
        EXPECT_EQ(mark.frameStyle, FrameStyle::DashedWide);
        for (const PlotShape& own : graph.shapes()) {
            if (own.frameStyle != FrameStyle::Solid || own.x != mark.x || own.y != mark.y) continue;
            for (int r = 1; r <= 15; ++r)
                if (rowColour(r) == own.frame) rows.insert(r);
        }
    }
    return rows;
}

// A shape lies inside an axis with room to spare at both ends (its bound raised to 1.0 at the
// axis origin included).
bool insideWithMargin(const QCPRange& axis, AxisRange shape) {
    // Both comparisons are strict: a box that ends exactly on an axis bound counts as outside.
    return axis.lower < shape.min && shape.max < axis.upper;
}

// Counts how often the layer it sits on is drawn.
class LayerProbe : public QCPLayerable {
  public:
    // The base class registers the probe on the named layer and makes the plot its QObject parent.
    // The plot therefore deletes it, and tests create probes with plain new.
    LayerProbe(QCustomPlot* plot, const QString& layer) : QCPLayerable(plot, layer) {}
    int draws = 0;

  protected:
    // Pure virtual in the base class, so it has to be defined although the probe paints nothing.
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter*) override { ++draws; }
};

// The window identified against a simulator whose sensor holds `rows` in both sets.
class EvaluationGraphsTest : public ::testing::Test {
  protected:
    // Writes the memory image to a file in the session's folder and starts a simulator on it. A
    // test that runs two sensors needs a different `name` for each, or the second image would
    // overwrite the first. The result is null when the simulator does not become ready, so callers
    // assert on it before using the port.
    std::unique_ptr<sim::testing::SimProcess> sensor(std::uint16_t calcMode,
                                                     const std::vector<TeachVector>& rows,
                                                     const char* name) {
        const std::string path = s_.dir.file(name);
        const std::vector<std::uint8_t> image = sim::eepromImage(sensorWith(calcMode, rows));
        // The stream is a temporary that closes at the end of this statement, so the whole image
        // is on disk before the simulator opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        // Port 0 is passed on the command line; the port actually in use is read back later
        // through tcpPort().
        auto sim = std::make_unique<sim::testing::SimProcess>(
            std::vector<std::string>{"--tcp", "0", "--eeprom", path});
        return sim->ready() ? std::move(sim) : nullptr;
    }
    // Configures and starts the window, then connects it to the simulator. The configuration has
    // to be written before start(). A failed assertion here returns only from this helper, not
    // from the calling test, which then carries on without a connection.
    void startOn(const sim::testing::SimProcess& sim) {
        s_.writeConfig(kNoSensorConfig);
        s_.start();
        connectOverTcp(s_, sim.tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        // Kept in the fixture rather than in a local, so the guard lasts for the whole test and
        // not just for this helper.
        guard_ = guardLoops(s_);
    }
    MainWindow& w() { return s_.window(); }
    EvaluationDisplay& display() { return w().evaluation(); }
    int displayPage() { return control<QTabWidget>(w(), "TABdisplay")->currentIndex(); }
    // Handling one batch of events can post further ones, such as a repaint after a layout change,
    // so a single pass may not be enough for the graphs to reach their final state.
    void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Types `value` into a cell of TABLEteach (row and column from 1) and presses Enter.
    void type(int row, int column, const QString& value) {
        typeIntoTeachCell(w(), row, column, value);
    }

    // Declared before guard_, so it is destroyed after it: the guard was made from the session and
    // must not outlive it.
    WindowSession s_;
    std::unique_ptr<WhenReady> guard_;
};

// Column of the row tolerance in TABLEteach, counted from 1 as type() expects.
constexpr int kTolColumn = 7;

// Rows 1 and 2 start with FREQ 275 to 325 and 315 to 365, which share 315 to 325. Typing tolerance
// 5 into row 2 narrows it to 335 to 345, clear of row 1. Row 3 begins at 675 and never touches
// them. Neither a loop nor a Send is started, so the typed value alone has to update the label,
// the marks and the tooltip.
TEST_F(EvaluationGraphsTest, OverlappingRowsAreMarkedOnThe2DPageUntilATypedTolKeepsThemApart) {
    const auto sim = sensor(5, kTwoOverlappingAndOneApart, "eeprom-overlap-2d");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval2dPage);
    settle();
    ASSERT_EQ(control<QLabel>(w(), "TEXTrowOverlaps")->text(), "rows 1 and 2 overlap");
    // The reference is used again after the edit, so the test also relies on the graph object
    // staying the same while its shapes are replaced.
    DisplayGraph& freqAmpl = display().graph2D(kFreqAmpl2D);
    EXPECT_EQ(markedRows(freqAmpl), (std::set<int>{1, 2}));
    // Marks are shapes of their own on top of the rows: three rows and two marks make five. Once
    // the overlap is gone the count has to fall back to three.
    EXPECT_EQ(freqAmpl.shapeCount(), kTwoOverlappingAndOneApart.size() + 2);
    EXPECT_TRUE(freqAmpl.plot()->toolTip().contains(
        "rows 1 and 2 overlap in FREQ/AMPL/EXPT: a part may match either"));

    w().showMainPage(MainPage::TeachTable);
    type(2, kTolColumn, QStringLiteral("5"));
    ASSERT_EQ(control<QLabel>(w(), "TEXTrowOverlaps")->text(), QString());
    EXPECT_TRUE(markedRows(freqAmpl).empty());
    EXPECT_EQ(freqAmpl.shapeCount(), kTwoOverlappingAndOneApart.size());
    EXPECT_FALSE(freqAmpl.plot()->toolTip().contains("overlap"));
    // With the marks gone, the shapes are the rows in table order, so shape index r belongs to row
    // r + 1 and carries its colour.
    for (std::size_t r = 0; r < freqAmpl.shapes().size(); ++r)
        EXPECT_EQ(freqAmpl.shapes()[r].frame, rowColour(static_cast<int>(r) + 1));
}

TEST_F(EvaluationGraphsTest,
       OverlappingRowsAreMarkedInEvery3DProjectionUntilATypedTolKeepsThemApart) {
    // Same rows as in the 2D test, but in mode 13, whose projections are the 3D graphs 4, 7 and 8.
    const auto sim = sensor(13, kTwoOverlappingAndOneApart, "eeprom-overlap-3d");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval3dPage);
    settle();
    ASSERT_EQ(control<QLabel>(w(), "TEXTrowOverlaps")->text(), "rows 1 and 2 overlap");
    // SCOPED_TRACE adds the graph index to a failure message, as the assertions are otherwise
    // identical for the three projections.
    for (const std::size_t g : {std::size_t{4}, std::size_t{7}, std::size_t{8}}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(markedRows(display().graph3D(g)), (std::set<int>{1, 2}));
        EXPECT_TRUE(display().graph3D(g).plot()->toolTip().contains("rows 1 and 2 overlap in"));
    }

    w().showMainPage(MainPage::TeachTable);
    type(2, kTolColumn, QStringLiteral("5"));
    ASSERT_EQ(control<QLabel>(w(), "TEXTrowOverlaps")->text(), QString());
    for (const std::size_t g : {std::size_t{4}, std::size_t{7}, std::size_t{8}}) {
        SCOPED_TRACE(g);
        EXPECT_TRUE(markedRows(display().graph3D(g)).empty());
        EXPECT_EQ(display().graph3D(g).shapeCount(), kTwoOverlappingAndOneApart.size());
    }
}

// Nothing presses Run or Video here, so the shapes can only come from the rows read while
// connecting. The axes must already fit them, including the wide fifth row.
TEST_F(EvaluationGraphsTest, AfterIdentificationThe3DPageShowsTheTaughtRowsWithoutALoop) {
    const auto sim = sensor(13, kFourRowsAndAWideOne, "eeprom-3d");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval3dPage);
    settle();
    ASSERT_EQ(displayPage(), kEval3dPage);
    // The mode's projections carry every row inside their axes, before any loop ran.
    for (const std::size_t g : {std::size_t{4}, std::size_t{7}, std::size_t{8}}) {
        DisplayGraph& graph = display().graph3D(g);
        SCOPED_TRACE(graph.plot()->objectName().toStdString());
        EXPECT_TRUE(graph.plot()->isVisible());
        // Fatal on purpose: with no shapes the loop below would check nothing and the test would
        // pass.
        ASSERT_EQ(graph.shapeCount(), kFourRowsAndAWideOne.size());
        for (const PlotShape& shape : graph.shapes()) {
            EXPECT_TRUE(insideWithMargin(graph.plot()->xAxis->range(), shape.x));
            EXPECT_TRUE(insideWithMargin(graph.plot()->yAxis->range(), shape.y));
        }
    }
}

// Checks the box of a row whose tolerance exceeds its amplitude. FREQ is drawn at a tenth of the
// raw value: (350 - 300) / 10 = 5.0 and (350 + 300) / 10 = 65.0. For AMPL, 135 - 300 would be
// -165, so the lower bound is raised to 1.0, while the upper one is 135 + 300 = 435.
TEST_F(EvaluationGraphsTest, ARowWithTolerance300IsDrawnFromTheAxis) {
    const auto sim = sensor(5, kFourRowsAndAWideOne, "eeprom-2d");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval2dPage);
    settle();
    DisplayGraph& freqAmpl = display().graph2D(kFreqAmpl2D);
    ASSERT_TRUE(freqAmpl.plot()->isVisible());
    ASSERT_EQ(freqAmpl.shapeCount(), kFourRowsAndAWideOne.size());
    // Row 5: FREQ 35.0 -+ 30.0, AMPL 135 -+ 300, both drawn from the raised bound 1.0.
    const PlotShape& wide = freqAmpl.shapes()[4];
    EXPECT_EQ(wide.x, (AxisRange{5.0, 65.0}));
    EXPECT_EQ(wide.y, (AxisRange{1.0, 435.0}));
    EXPECT_EQ(wide.frame, rowColour(5));
}

TEST_F(EvaluationGraphsTest, WithZoomOnEveryBoxAndTheCursorLieInsideTheAxesWithAMargin) {
    const auto sim = sensor(5, kFourRowsAndAWideOne, "eeprom-zoom");
    ASSERT_TRUE(sim);
    startOn(*sim);
    // The test does not tick the box itself; it relies on zoom being on after start, and stops
    // here if it is not.
    ASSERT_TRUE(control<QCheckBox>(w(), "CHKzoom")->isChecked());
    int cycles = 0;
    // textChanged fires only when the text differs from before, so a cycle is counted when the
    // line changes to an accepted text, not when the same text is set again.
    QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                     [&cycles](const QString& text) { cycles += isLineOk(text) ? 1 : 0; });
    // Has to exist before the click below: done() is checked as soon as the click returns, so the
    // loop must have run and been stopped by then. Without the watcher nothing in this test would
    // press Stop.
    const WhenReady stop([&cycles] { return cycles >= 5; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    QTest::mouseClick(control<QPushButton>(w(), "BTNRun"), Qt::LeftButton);
    ASSERT_TRUE(stop.done());
    // The test never selects this page itself, so this checks that the window has brought it to
    // the front.
    ASSERT_EQ(displayPage(), kEval2dPage);
    settle();
    DisplayGraph& freqAmpl = display().graph2D(kFreqAmpl2D);
    const QCPRange x = freqAmpl.plot()->xAxis->range();
    const QCPRange y = freqAmpl.plot()->yAxis->range();
    ASSERT_EQ(freqAmpl.shapeCount(), kFourRowsAndAWideOne.size());
    for (const PlotShape& shape : freqAmpl.shapes()) {
        EXPECT_TRUE(insideWithMargin(x, shape.x)) << shape.x.min << ".." << shape.x.max;
        EXPECT_TRUE(insideWithMargin(y, shape.y)) << shape.y.min << ".." << shape.y.max;
    }
    // The cursor follows measured values rather than taught rows, so it is checked separately from
    // the boxes.
    const PlotPoint at = freqAmpl.cursor(1).position();
    EXPECT_TRUE(x.lower < at.x && at.x < x.upper) << at.x;
    EXPECT_TRUE(y.lower < at.y && at.y < y.upper) << at.y;
}

// The two sets of rows do not meet on the FREQ axis: the first sensor's boxes end at 65.0, and the
// second's begin at (800 - 15) / 10 = 78.5. An axis left over from the first sensor could not hold
// the second's rows.
TEST_F(EvaluationGraphsTest, AfterConnectingToAnotherSensorTheAxesChange) {
    const auto first = sensor(5, kFourRowsAndAWideOne, "eeprom-first");
    const auto second = sensor(5, kOtherSensorRows, "eeprom-second");
    ASSERT_TRUE(first && second);
    startOn(*first);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval2dPage);
    settle();
    DisplayGraph& freqAmpl = display().graph2D(kFreqAmpl2D);
    // A copy, because the axis range it is compared with changes after the second connection.
    const QCPRange firstX = freqAmpl.plot()->xAxis->range();

    connectOverTcp(s_, second->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval2dPage);
    settle();
    ASSERT_EQ(freqAmpl.shapeCount(), kOtherSensorRows.size());
    EXPECT_NE(freqAmpl.plot()->xAxis->range(), firstX);
    for (const PlotShape& shape : freqAmpl.shapes()) {
        EXPECT_TRUE(insideWithMargin(freqAmpl.plot()->xAxis->range(), shape.x));
        EXPECT_TRUE(insideWithMargin(freqAmpl.plot()->yAxis->range(), shape.y));
    }
}

// Between two cycles only the cursors and the live curves are drawn again: the rows, grids and
// axes stay in their buffer.
TEST_F(EvaluationGraphsTest, ARedrawUnderARunningLoopLeavesTheStaticLayerUntouched) {
    const auto sim = sensor(13, kFourRowsAndAWideOne, "eeprom-layers");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval3dPage);
    settle();
    DisplayGraph& vlenAmpl = display().graph3D(kVlenAmpl3D);
    // "main" is one of QCustomPlot's default layers. The probe there is drawn whenever that layer
    // is repainted, and the second probe does the same for the layer of the moving parts.
    auto* rows = new LayerProbe(vlenAmpl.plot(), QStringLiteral("main"));
    auto* moving = new LayerProbe(vlenAmpl.plot(), QString::fromLatin1(kMovingLayer));
    const auto* plot = qobject_cast<const LayeredPlot*>(vlenAmpl.plot());
    ASSERT_NE(plot, nullptr);

    int cycles = 0;
    // The -1 means that cycle 3 was not reached; the ASSERT_GE checks below then fail instead of
    // comparing meaningless counts.
    int rowDrawsAtCycle3 = -1;
    int movingDrawsAtCycle3 = -1;
    long compositionsAtCycle3 = -1;
    QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                     [&](const QString& text) {
                         if (!isLineOk(text)) return;
                         // The baseline is taken at the third good cycle rather than before the
                         // loop, so drawing caused by starting it is not counted. Cycles 3 to 20
                         // are then the stretch in which the static layer has to stay untouched.
                         if (++cycles == 3) {
                             rowDrawsAtCycle3 = rows->draws;
                             movingDrawsAtCycle3 = moving->draws;
                             compositionsAtCycle3 = plot->staticCompositions();
                         }
                     });
    const WhenReady stop([&cycles] { return cycles >= 20; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    QTest::mouseClick(control<QPushButton>(w(), "BTNVideo"), Qt::LeftButton);
    ASSERT_TRUE(stop.done());
    // Also shows that the probe is drawn at all; otherwise the equality below would hold trivially
    // with 0 on both sides.
    ASSERT_GE(rowDrawsAtCycle3, 1);  // the page was drawn whole once
    EXPECT_EQ(rows->draws, rowDrawsAtCycle3);
    // The limit is well below the 17 cycles in between, because repaints may be merged and need
    // not match cycles one to one.
    EXPECT_GE(moving->draws - movingDrawsAtCycle3, 5);
    // Put on the screen, the static picture is copied as it was composed, not composed again.
    ASSERT_GE(compositionsAtCycle3, 1);
    EXPECT_EQ(plot->staticCompositions(), compositionsAtCycle3);
}

// The large view is compared with the small graph twice: at opening for shapes and axis range, and
// after five loop cycles for the cursor. It stays open during the loop, so matching cursors mean
// both were fed by the same cycles.
TEST_F(EvaluationGraphsTest, ADoubleClickShowsAProjectionLargeThatFollowsTheLoop) {
    const auto sim = sensor(13, kFourRowsAndAWideOne, "eeprom-large");
    ASSERT_TRUE(sim);
    startOn(*sim);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(kEval3dPage);
    settle();
    DisplayGraph& vlenAmpl = display().graph3D(kVlenAmpl3D);
    QTest::mouseDClick(vlenAmpl.plot(), Qt::LeftButton, Qt::NoModifier,
                       vlenAmpl.plot()->rect().center());
    LargeProjection* large = display().largeView();
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(large->isOpen());
    EXPECT_EQ(large->dialog()->windowTitle(), "VLEN / AMPL");
    EXPECT_EQ(large->graph().shapes(), vlenAmpl.shapes());
    EXPECT_EQ(large->graph().plot()->xAxis->range(), vlenAmpl.plot()->xAxis->range());

    int cycles = 0;
    QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                     [&cycles](const QString& text) { cycles += isLineOk(text) ? 1 : 0; });
    const WhenReady stop([&cycles] { return cycles >= 5; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    QTest::mouseClick(control<QPushButton>(w(), "BTNVideo"), Qt::LeftButton);
    ASSERT_TRUE(stop.done());
    EXPECT_EQ(large->graph().cursor(1).position(), vlenAmpl.cursor(1).position());
    // Two cursors that never left the origin would also be equal, so this makes sure the loop
    // really moved them.
    EXPECT_NE(large->graph().cursor(1).position(), (PlotPoint{0.0, 0.0}));

    large->dialog()->close();
    EXPECT_FALSE(large->isOpen());
}

// 1280 x 800 at a scale factor of 1.5 leaves 853 x 533 device-independent pixels.
TEST_F(EvaluationGraphsTest, OnASmallScreenTheWindowScrollsToEveryControl) {
    s_.writeConfig(kNoSensorConfig);
    s_.start();
    for (const QSize screen : {QSize(853, 533), QSize(1024, 728)}) {
        SCOPED_TRACE(screen.width());
        w().resize(screen);
        settle();
        EXPECT_EQ(w().size(), screen);
        auto* scroll = control<QScrollArea>(w(), "SCROLLpanel");
        for (const char* name : {"STRINGstatus", "CBTNOpenFile", "CBTNSaveFile", "BTNCompare",
                                 "TABdisplay", "BTNSend"}) {
            QWidget* target = control<QWidget>(w(), name);
            scroll->ensureWidgetVisible(target, 0, 0);
            // The control's rectangle is translated into viewport coordinates so that it can be
            // compared with the visible area. Intersecting is enough, because a large control such
            // as TABdisplay may not fit into the viewport whole.
            const QRect seen(target->mapTo(scroll->viewport(), QPoint(0, 0)), target->size());
            EXPECT_TRUE(scroll->viewport()->rect().intersects(seen)) << name;
        }
    }
}

}  // namespace
}  // namespace kavrel::test
