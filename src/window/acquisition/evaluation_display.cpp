/*
 * Shows acquisition results and taught rows on the evaluation pages: indicators, table marks,
 * curves and projections. Planning functions from core turn the shared AppState into views, and
 * the methods here carry those views into widgets and DisplayGraphs. setUpGraphs() must come
 * before any method that touches a graph, because it fills the graph vectors. Drawing the teach
 * table stores its extents in the state, and the axes of later results are planned from them.
 * During video mode, drawVideoCycle() picks the drawing for the active page, while a dragged split
 * cursor travels the other way and ends in a signal.
 */
#include "window/acquisition/evaluation_display.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/autoscale_range.h"
#include "core/acquisition/axis_titles.h"
#include "core/acquisition/current_result.h"
#include "core/acquisition/run_result_view.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/teach_drawing.h"
#include "core/acquisition/video_plot.h"
#include "core/acquisition/video_saturation.h"
#include "core/config/calc_modes.h"
#include "core/config/panel_controls.h"
#include "core/state/app_state.h"
#include "core/teach/overlap_marks.h"
#include "qcustomplot.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/large_projection.h"
#include "window/acquisition/recording.h"
#include "window/desktop/graph_export.h"
#include "window/status_line.h"
#include "window/widgets/control_values.h"

namespace kavrel {

namespace {

// A cursor number counted from 1, so it has to match the last entry of kSpectrumCursors.
constexpr int kSplitCursor = 11;
// Entry i of the FIR points goes to cursor 3 + i, so eight points fill cursors 3 to 10 and stop
// just before the split cursor.
constexpr int kFirstFirCursor = 3;
// How far beside the split line a press may land and still take hold of it, in pixels.
constexpr double kSplitGrabPixels = 6.0;
constexpr Rgb kStoredSpectrumColour = 0x008000;
constexpr Rgb kCursorRed = 0xD00000;
constexpr Rgb kFirMagenta = 0xC000C0;

// A projection of the 2D or 3D page at the current result: its ranges and the result's cursor.
void showProjection(DisplayGraph& projection, const ProjectionView& view) {
    // Ranges and label scale that equal the present ones leave the static layers alone, so a cycle
    // that only moves the cursor redraws just the moving layer.
    projection.setXRange(view.x);
    projection.setYRange(view.y);
    projection.setXLabelScale(view.xLabelScale);
    projection.cursor(1).moveTo(view.cursor);
    projection.redraw();
}
constexpr Rgb kSplitOrange = 0xFF8000;
// The current value in the evaluation graphs: a colour that no teach-table row is drawn in, with
// lines twice as wide as the rows' frames.
constexpr Rgb kCurrentValueOrange = 0xFF7000;
constexpr Rgb kTaughtBlue = 0x0000C0;
const QColor kLampOn(0x00, 0xE0, 0x00);
const QColor kLampOff(0x50, 0x50, 0x50);

// Cursor 1 marks FREQ, cursor 2 the evaluated point, 3..10 the FIR points, 11 the split.
constexpr std::array<CursorSpec, 11> kSpectrumCursors = {{
    {CursorStyle::Vertical, kCursorRed},
    {CursorStyle::Circle, kCursorRed},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Square, kFirMagenta},
    {CursorStyle::Vertical, kSplitOrange},
}};
// One cursor per projection: cursor(1), the current result.
constexpr std::array<CursorSpec, 1> kProjectionCursors = {
    {{CursorStyle::WideCrosshair, kCurrentValueOrange}}};
// Cursor 1 is the current value, cursor 2 moves together with the taught exposure band.
constexpr std::array<CursorSpec, 2> kExposureCursors = {{
    {CursorStyle::WideCrosshair, kCurrentValueOrange},
    {CursorStyle::Circle, kTaughtBlue},
}};

// `count` is the number of plots the graph shall have afterwards, not the number of points, which
// is `n`. The values are copied, so callers may pass local arrays.
void setGraphPlot(DisplayGraph& graph, int index, int count, const double* x, const double* y,
                  std::size_t n, Rgb colour, QCPGraph::LineStyle style) {
    QCPGraph* plot = graph.dataPlot(index, count);
    plot->setPen(QPen(toQColor(colour), 1));
    plot->setLineStyle(style);
    // Adaptive sampling would merge points that fall closer together than the pixels; here every
    // sample is drawn.
    plot->setAdaptiveSampling(false);
    const auto size = static_cast<qsizetype>(n);
    // The last argument says the data is already sorted, which skips the sort. The x values must
    // therefore come in ascending order.
    plot->setData(QVector<double>(x, x + size), QVector<double>(y, y + size), true);
}

QString projectionToolTip() {
    return QStringLiteral("Double-click: show this projection large");
}

// Returns early on an equal colour, so calling it every cycle does not set a palette each time.
void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == colour) return;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void showLamp(QLabel* lamp, bool on) {
    // A property never set also reads as false. Without the isValid() test a first call with `on`
    // false would return here and leave the lamp without its style.
    if (lamp->property("lampOn").toBool() == on && lamp->property("lampOn").isValid()) return;
    lamp->setProperty("lampOn", on);
    lamp->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px;")
                            .arg((on ? kLampOn : kLampOff).name()));
}

// An unchanged number leaves the item alone, so a steady result causes no item changes in the
// table.
void setTableNumber(QTableWidgetItem* item, int value) {
    const QString text = QString::number(value);
    if (item->text() != text) item->setText(text);
}

QString latin1(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void showAxisTitles(DisplayGraph& graph, const AxisTitles& titles) {
    graph.setTitles(
        {latin1(titles.x), latin1(titles.xShort), latin1(titles.y), latin1(titles.yShort)});
}

}  // namespace

// Everything that draws. The vectors and the exposure graph are empty until setUpGraphs() fills
// them.
struct EvaluationDisplay::Graphs {
    // Filled in the order of the enum, because graph() uses the enum value as the index.
    std::vector<DisplayGraph> spectra;  // as SpectrumGraph
    std::vector<DisplayGraph> videos;   // as VideoGraph
    std::vector<DisplayGraph> projections2D;
    std::vector<DisplayGraph> projections3D;
    std::optional<DisplayGraph> exposure;
    // What the last teach drawing gave the projections (first the 2D, then the 3D ones), kept
    // so that new overlaps mark the same shapes again.
    struct TeachShapes {
        // The plain shapes without overlap marks. The marks are added on the way to the graph, so
        // they can be replaced without planning the drawing again.
        std::vector<PlotShape> shapes;
        std::vector<std::size_t> rows;
    };
    std::array<TeachShapes, kProjectionCount2D + kProjectionCount3D> drawn;
    // The overlaps last given to markOverlaps(). They also apply to rows drawn afterwards, until a
    // different list arrives.
    std::vector<RowOverlap> overlaps;
};

// What the last ShowRunResult marked, so a cycle touches only what changed.
struct EvaluationDisplay::Marks {
    // Empty until the first result, so that one sets the colours whatever they are.
    std::optional<Rgb> vectorBackground;
    // The rows the teach table shows marked, while nothing else touched the table since; the
    // table is gone over again only when the marks or the table changed.
    struct TableMarks {
        std::uint16_t green;
        std::uint16_t bold;
        friend bool operator==(const TableMarks&, const TableMarks&) = default;
    };
    // Empty means the table has to be gone over again, even if the next result marks the same
    // rows.
    std::optional<TableMarks> table;
    // The spectrum graph whose split cursor the mouse is dragging.
    std::optional<SpectrumGraph> dragging;
};

EvaluationDisplay::EvaluationDisplay(const DisplayWidgets& widgets, AppState& state,
                                     Dialogs& dialogs, FileFolders& folders, StatusLine& effects)
    : widgets_(widgets),
      state_(state),
      dialogs_(dialogs),
      folders_(folders),
      effects_(effects),
      graphs_(std::make_unique<Graphs>()),
      marks_(std::make_unique<Marks>()) {}

// Defined here because the unique_ptr members can only delete Graphs and Marks where those types
// are complete.
EvaluationDisplay::~EvaluationDisplay() = default;

// To be called once: a second call would append further graphs and connect each signal again.
void EvaluationDisplay::setUpGraphs() {
    const DisplayWidgets& w = widgets_;
    // The order small, large, eval has to stay that of SpectrumGraph, since graph() indexes by the
    // enum value.
    for (QCustomPlot* plot : {w.spectra.small, w.spectra.large, w.spectra.eval})
        graphs_->spectra.emplace_back(plot, kSpectrumCursors);
    // The video graphs get no cursors, so cursor() on one of them throws.
    for (QCustomPlot* plot : {w.videos.small, w.videos.large, w.videos.eval})
        graphs_->videos.emplace_back(plot, std::span<const CursorSpec>{});
    for (QCustomPlot* plot : w.eval2d.projections)
        graphs_->projections2D.emplace_back(plot, kProjectionCursors);
    for (QCustomPlot* plot : w.eval3d.projections)
        graphs_->projections3D.emplace_back(plot, kProjectionCursors);
    for (QLabel* saturation : {w.videos.smallSaturation, w.videos.largeSaturation}) {
        saturation->setText(QString::fromUtf8(
            kReceiverSaturatedText.data(), static_cast<qsizetype>(kReceiverSaturatedText.size())));
        // Hidden until showSaturation() finds a saturated signal.
        saturation->hide();
    }
    graphs_->exposure.emplace(w.eval2d.exposure, kExposureCursors);
    // The x range is fixed because the band has no values along x; only the y range follows the
    // results.
    exposure().setXRange(kExposureGraphX);
    exposure().setYRange({0.0, 50.0});
    for (auto* graphs :
         {&graphs_->spectra, &graphs_->videos, &graphs_->projections2D, &graphs_->projections3D})
        for (DisplayGraph& g : *graphs) addGraphExport(g.plot(), dialogs_, folders_, effects_);
    addGraphExport(exposure().plot(), dialogs_, folders_, effects_);

    // The x labels of the FREQ graphs read in tenths of a line, as NUMresultFreq does. Each
    // graph shows one projection whatever the mode, so its axis titles are set once.
    for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
        if (kProjections2D[g].x == Feature::Freq) graph2D(g).setXLabelScale(10.0);
        showAxisTitles(graph2D(g), projectionAxisTitles(kProjections2D[g]));
    }
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        if (kProjections3D[g].x == Feature::Freq) graph3D(g).setXLabelScale(10.0);
        showAxisTitles(graph3D(g), projectionAxisTitles(kProjections3D[g]));
    }
    showAxisTitles(exposure(), kExposureGraphTitles);
    // The band spans an x axis without values; its numbers would only mislead.
    exposure().plot()->xAxis->setTickLabels(false);

    // A double-click shows a projection large; the large view follows its every redraw.
    const auto openOnDoubleClick = [this](DisplayGraph& projection, const Projection& features) {
        QCustomPlot* plot = projection.plot();
        plot->setToolTip(projectionToolTip());
        // The graph is looked up by its plot at the time of the click, so the connection holds no
        // reference into a vector that might have moved its elements.
        QObject::connect(plot, &QCustomPlot::mouseDoubleClick, this, [this, plot, features] {
            for (auto* graphs : {&graphs_->projections2D, &graphs_->projections3D})
                for (DisplayGraph& g : *graphs)
                    if (g.plot() == plot) openLarge(g, features);
        });
    };
    for (std::size_t g = 0; g < kProjectionCount2D; ++g)
        openOnDoubleClick(graph2D(g), kProjections2D[g]);
    for (std::size_t g = 0; g < kProjectionCount3D; ++g)
        openOnDoubleClick(graph3D(g), kProjections3D[g]);

    // ZOOM switched shows at once, with or without a loop.
    QObject::connect(w.eval2d.zoom, &QCheckBox::toggled, this, [this] { fitAxes2D(); });

    // Whoever changes the teach table (an edit, a set shown) makes the next run result mark it
    // afresh.
    QTableWidget* teach = w.teach.table;
    QObject::connect(teach, &QTableWidget::itemChanged, this, [this] { marks_->table.reset(); });
    // A reset replaces the whole content without reporting single items through itemChanged, so it
    // is watched as well.
    QObject::connect(teach->model(), &QAbstractItemModel::modelReset, this,
                     [this] { marks_->table.reset(); });

    for (SpectrumGraph which : {SpectrumGraph::Small, SpectrumGraph::Large, SpectrumGraph::Eval}) {
        QCustomPlot* plot = graph(which).plot();
        QObject::connect(plot, &QCustomPlot::mousePress, plot, [this, which](QMouseEvent* e) {
            GraphCursor& split = graph(which).cursor(kSplitCursor);
            // A press further away than the grab distance stores nullopt, which also ends a drag
            // left over from before.
            marks_->dragging =
                split.distanceTo(e->position().x(), e->position().y()) <= kSplitGrabPixels
                    ? std::optional<SpectrumGraph>(which)
                    : std::nullopt;
        });
        QObject::connect(plot, &QCustomPlot::mouseMove, plot, [this, which, plot](QMouseEvent* e) {
            // An empty `dragging` differs from every graph, so moves without a grabbed cursor stop
            // here, as do moves once the left button is no longer held.
            if (marks_->dragging != which || !(e->buttons() & Qt::LeftButton)) return;
            // Keeps the cursor on the 128 spectrum lines: a mouse dragged out past the left edge
            // gives 0, past the right edge 127.
            const double x = std::clamp(plot->xAxis->pixelToCoord(e->position().x()), 0.0, 127.0);
            GraphCursor& split = graph(which).cursor(kSplitCursor);
            split.moveTo({x, split.position().y});
            graph(which).redraw();
            // The callback reads the position back from the cursor, so it has to come after
            // moveTo().
            splitCursorCallback(which, Event::ValChanged);
        });
        QObject::connect(plot, &QCustomPlot::mouseRelease, plot,
                         [this](QMouseEvent*) { marks_->dragging.reset(); });
    }
}

DisplayGraph& EvaluationDisplay::graph(SpectrumGraph which) {
    return graphs_->spectra.at(static_cast<std::size_t>(which));
}

DisplayGraph& EvaluationDisplay::graph(VideoGraph which) {
    return graphs_->videos.at(static_cast<std::size_t>(which));
}

DisplayGraph& EvaluationDisplay::graph2D(std::size_t index) {
    return graphs_->projections2D.at(index);
}

DisplayGraph& EvaluationDisplay::graph3D(std::size_t index) {
    return graphs_->projections3D.at(index);
}

// The optional is not checked, so setUpGraphs() must have run.
DisplayGraph& EvaluationDisplay::exposure() {
    return *graphs_->exposure;
}

void EvaluationDisplay::openLarge(DisplayGraph& projection, const Projection& features) {
    // Made at the first double-click and reused for whichever projection is opened later, with the
    // plot's top-level window passed in.
    if (!large_)
        large_ = std::make_unique<LargeProjection>(projection.plot()->window(), kProjectionCursors);
    const std::string_view x = featureName(features.x);
    const std::string_view y = featureName(features.y);
    large_->open(projection, latin1(x) + QStringLiteral(" / ") + latin1(y));
}

// Draws the current set's table in its own mode; the overload below takes both from the caller.
void EvaluationDisplay::DrawTeachVectors2D() {
    const AppState& s = state_;
    DrawTeachVectors2D(s.currentParams().calcMode, s.currentTeachTable());
}

void EvaluationDisplay::DrawTeachVectors3D() {
    const AppState& s = state_;
    DrawTeachVectors3D(s.currentParams().calcMode, s.currentTeachTable());
}

// The mode alone decides which page's drawing runs; the other page keeps what it last showed.
void EvaluationDisplay::drawTeachVectorsForMode(std::uint16_t calcMode, const TeachTable& table) {
    if (isThreeDMode(calcMode))
        DrawTeachVectors3D(calcMode, table);
    else
        DrawTeachVectors2D(calcMode, table);
}

// Only mode and table come from the caller. The vector limit, the selected row and the previous
// extents are still taken from the state, so currentSet should fit the table passed in.
void EvaluationDisplay::DrawTeachVectors2D(std::uint16_t calcMode, const TeachTable& table) {
    AppState& s = state_;
    const TeachDrawing2D drawing = planTeachVectors2D(
        {calcMode, s.currentParams().maxVectorNo, s.currentRow}, table, s.teachExtents);
    for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
        DisplayGraph& projection = graph2D(g);
        // Set before redraw(), which skips hidden graphs. A projection that just became visible
        // also replots itself on its Show event.
        projection.plot()->setVisible(g == drawing.visibleProjection);
        // Stored first, because showTeachShapes() reads the shapes from here and adds the overlap
        // marks.
        graphs_->drawn[g] = {drawing.shapes[g], drawing.shapeRows[g]};
        showTeachShapes(projection, g);
        projection.redraw();
    }
    // The planned band is an optional, viewed as a span of one shape. Without a band the graph is
    // emptied, so no band of an earlier mode stays behind.
    if (drawing.exposureBand)
        exposure().showShapes(std::span(&*drawing.exposureBand, 1));
    else
        exposure().clearShapes();
    exposure().redraw();
    // Has to come before fitAxes2D(), which takes the new extents from the state to choose the
    // axis ranges.
    s.teachExtents = drawing.extents;
    fitAxes2D();
    parkSpectrumCursors();
}

void EvaluationDisplay::DrawTeachVectors3D(std::uint16_t calcMode, const TeachTable& table) {
    AppState& s = state_;
    // Emitted before anything is drawn, so a directly connected receiver has finished its work
    // when the graphs test whether they are visible.
    emit modePagesNeeded(calcMode);
    const TeachDrawing3D drawing = planTeachVectors3D(
        {calcMode, s.currentParams().maxVectorNo, s.currentRow}, table, s.teachExtents);
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        DisplayGraph& projection = graph3D(g);
        // The 3D projections follow the 2D ones in `drawn`, so projection 0 of this page sits at
        // index kProjectionCount2D.
        graphs_->drawn[kProjectionCount2D + g] = {drawing.shapes[g], drawing.shapeRows[g]};
        showTeachShapes(projection, kProjectionCount2D + g);
        projection.redraw();
    }
    // As on the 2D page, the extents must be stored before the axes are fitted to them.
    s.teachExtents = drawing.extents;
    fitAxes3D();
    parkSpectrumCursors();
}

// Uses the shapes kept from the last drawings, so neither positions nor extents are planned again.
// Both pages are gone over; on hidden graphs the drawing itself waits until they are shown.
void EvaluationDisplay::markOverlaps(const std::vector<RowOverlap>& overlaps) {
    if (graphs_->overlaps == overlaps) return;
    // Stored before the loops, since showTeachShapes() takes the overlaps from here and not from
    // the argument.
    graphs_->overlaps = overlaps;
    for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
        showTeachShapes(graph2D(g), g);
        graph2D(g).redraw();
    }
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        showTeachShapes(graph3D(g), kProjectionCount2D + g);
        graph3D(g).redraw();
    }
}

// `drawn` must be the index that belongs to `projection`: g for the 2D page, kProjectionCount2D +
// g for the 3D page.
void EvaluationDisplay::showTeachShapes(DisplayGraph& projection, std::size_t drawn) {
    const Graphs::TeachShapes& teach = graphs_->drawn[drawn];
    projection.showShapes(withOverlapMarks(teach.shapes, teach.rows, graphs_->overlaps));
    // Built from the plain text each time, so the lines of overlaps that are gone disappear. Each
    // overlap text of these rows adds one line.
    QString tip = projectionToolTip();
    for (const std::string& text : overlapTextsOf(teach.rows, graphs_->overlaps))
        tip += QLatin1Char('\n') + QString::fromStdString(text);
    projection.plot()->setToolTip(tip);
}

// The axes a current result would take, set as soon as the rows are drawn: a set shown without a
// loop (after identification, a Get, a file, a teach, a sent edit) shows its rows at once, and a
// new sensor's rows replace the old sensor's axes. The cursors wait for the next result.
void EvaluationDisplay::fitAxes2D() {
    const AppState& s = state_;
    const CurrentResult2D view = planCurrentResult2D(
        s.runResult, s.teachExtents, widgets_.eval2d.zoom->isChecked(), s.currentTeachTable());
    for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
        DisplayGraph& projection = graph2D(g);
        projection.setXRange(view.projections[g].x);
        projection.setYRange(view.projections[g].y);
        projection.redraw();
    }
    // Only y is fitted here; the x range was fixed in setUpGraphs().
    exposure().setYRange(view.exposureY);
    exposure().redraw();
}

// The same for the 3D page, whose ranges are planned from the result and the extents alone: no
// zoom switch and no teach table take part.
void EvaluationDisplay::fitAxes3D() {
    const AppState& s = state_;
    const CurrentResult3D view = planCurrentResult3D(s.runResult, s.teachExtents);
    for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
        DisplayGraph& projection = graph3D(g);
        projection.setXRange(view.projections[g].x);
        projection.setYRange(view.projections[g].y);
        projection.redraw();
    }
}

// Moves only cursor 1, on all three spectrum graphs. It stays there until a spectrum is plotted
// whose plan has a place for it.
void EvaluationDisplay::parkSpectrumCursors() {
    for (DisplayGraph& spectrum : graphs_->spectra) {
        spectrum.cursor(1).moveTo(kSpectrumCursorAfterTeachDrawing);
        spectrum.redraw();
    }
}

// Replaces whichever band was shown and moves cursor 2 with it. The y range and cursor 1 stay as
// they are.
void EvaluationDisplay::showExposureBand(const TeachVector& vector) {
    const ExposureBand band = taughtExposureBand(vector);
    exposure().showShapes(std::span(&band.band, 1));
    exposure().cursor(2).moveTo(band.cursor2);
    exposure().redraw();
}

void EvaluationDisplay::showRunResultCursor(int pageIndex) {
    if (runResultMovesCursors2D(pageIndex)) ShowCurrentResult2D();
}

// Collects what the plan needs from state and panel, then applies the plan. The optional parts of
// the view are applied only when present, so a missing one leaves its control as it stands.
void EvaluationDisplay::ShowRunResult(int pageIndex) {
    const AppState& s = state_;
    RunResultContext context;
    context.pageIndex = pageIndex;
    // Taken from set 0 whatever set is current, unlike the exposure mode below.
    context.set0ExtTriggerMode = s.config.paramSet(0).extTriggerMode;
    context.currentSet = s.currentSet;
    context.exposureMode = s.currentParams().exposureMode;
    context.selectedRow = static_cast<std::uint16_t>(widgets_.teach.row->value());
    const RunResultView view = planRunResult(s.runResult, context);

    effects_.setMessageColour(toQColor(view.logAndStatusColour));
    showIndicators(view);
    showTableMarks(view);
    if (view.exposureSliderMs) {
        // The slider counts in whole steps. With a step of 0.5, for example, 12.3 ms is 24.6 steps
        // and rounds to position 25.
        const double step = controlSpec(PanelControl::SLIDEexposureTime).step;
        setSliderValue(widgets_.sliders.exposureTime,
                       static_cast<int>(std::lround(*view.exposureSliderMs / step)));
        // Passes on the planned milliseconds, not the value rounded to a slider step.
        emit exposureFollowed(*view.exposureSliderMs);
    }
    if (view.powerSlider) {
        setSliderValue(widgets_.sliders.power, *view.powerSlider);
        widgets_.sliders.powerValue->setText(QString::number(*view.powerSlider));
    }
    if (view.showCurrentResult2D) ShowCurrentResult2D();
}

void EvaluationDisplay::showIndicators(const RunResultView& view) {
    const ResultIndicators& shown = widgets_.indicators;
    setNumber(shown.freq, view.freq);
    {
        // Keeps the spin box from reporting the measured value as a change of its own. The braces
        // end the blocking right after the value is set.
        const QSignalBlocker blocker(shown.exposure);
        shown.exposure->setValue(view.exposureMs);
    }
    setNumber(shown.amp, view.ampl);
    setNumber(shown.area, view.area);
    setNumber(shown.vlen, view.vlen);
    setNumber(shown.dmmv, view.dmmv);
    setNumber(shown.signedResult, view.signedResult);
    setNumber(shown.group, view.group);
    setNumber(shown.vector, view.vectorValue);

    showLamp(shown.lampA, view.lampA);
    showLamp(shown.lampB, view.lampB);
    const QColor setColour = toQColor(view.setLabelColour);
    setLabelColour(shown.setLabel, setColour);
    // When the names do not follow, they keep the colour they last had; only the set label is
    // updated.
    if (view.setNameLabelsFollow) {
        for (QLabel* label : shown.setNames) setLabelColour(label, setColour);
    }

    // The text colour is applied together with a new background, so a steady background leaves the
    // palette alone.
    if (marks_->vectorBackground != view.vectorBackground) {
        marks_->vectorBackground = view.vectorBackground;
        QPalette palette = shown.vector->palette();
        palette.setColor(QPalette::Base, toQColor(view.vectorBackground));
        palette.setColor(QPalette::Text, toQColor(view.vectorText));
        shown.vector->setPalette(palette);
    }
}

void EvaluationDisplay::showTableMarks(const RunResultView& view) {
    const Marks::TableMarks marks{view.greenRow, view.boldRow};
    // Going over the table touches up to nine cells in each row, so it is skipped while the same
    // rows stay marked and nobody has changed the table.
    if (marks_->table != marks) {
        markTableRows(view);
        // Marking the rows changed items too; only changes after this one count.
        marks_->table = marks;
    }
    QTableWidget* correlation = widgets_.teach.correlation;
    // The first column takes at most five correlations. A table with fewer rows shows only as many
    // as it has, and rows without an item are passed over.
    for (int r = 0; r < std::min(correlation->rowCount(), 5); ++r) {
        if (QTableWidgetItem* item = correlation->item(r, 0))
            setTableNumber(item, view.correlations[static_cast<std::size_t>(r)]);
    }
}

void EvaluationDisplay::markTableRows(const RunResultView& view) {
    QTableWidget* table = widgets_.teach.table;
    const QColor white = toQColor(colours::kWhite);
    const QColor green = toQColor(colours::kLightGreen);
    // Only the first nine columns are coloured; columns beyond them keep their own look.
    const int dataColumns = std::min(table->columnCount(), 9);
    for (int r = 0; r < std::min(table->rowCount(), static_cast<int>(kTeachRows)); ++r) {
        // A green row number beyond the rows gone over matches none of them, so the whole marked
        // area turns white.
        const QColor& background = r == view.greenRow ? green : white;
        const bool bold = r == view.boldRow;
        for (int c = 0; c < dataColumns; ++c) {
            QTableWidgetItem* item = table->item(r, c);
            if (!item) continue;
            // The style is compared as well as the colour, because a brush can carry the right
            // colour and still paint nothing. Cells that already fit are left alone.
            if (item->background().color() != background ||
                item->background().style() != Qt::SolidPattern)
                item->setBackground(background);
            if (bold && !item->font().bold()) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
    }
}

void EvaluationDisplay::ShowCurrentResult2D() {
    const AppState& s = state_;
    const CurrentResult2D view = planCurrentResult2D(
        s.runResult, s.teachExtents, widgets_.eval2d.zoom->isChecked(), s.currentTeachTable());
    // All projections are updated, not just the visible one; redraw() costs nothing for a hidden
    // graph, which draws itself when it is shown.
    for (std::size_t g = 0; g < kProjectionCount2D; ++g)
        showProjection(graph2D(g), view.projections[g]);
    exposure().setXRange(kExposureGraphX);
    exposure().setYRange(view.exposureY);
    // Without a matched band the exposure graph keeps the band and cursor 2 it already has.
    if (view.matchedBand) {
        exposure().showShapes(std::span(&view.matchedBand->band, 1));
        exposure().cursor(2).moveTo(view.matchedBand->cursor2);
    }
    exposure().cursor(1).moveTo(view.exposureCursor1);
    exposure().redraw();
}

// Moves axes and cursors only. The row shapes stay those of the last teach drawing, so that has to
// have run for the rows to be seen.
void EvaluationDisplay::ShowCurrentResult3D() {
    const AppState& s = state_;
    const CurrentResult3D view = planCurrentResult3D(s.runResult, s.teachExtents);
    for (std::size_t g = 0; g < kProjectionCount3D; ++g)
        showProjection(graph3D(g), view.projections[g]);
}

bool EvaluationDisplay::autoscaleOn(SpectrumGraph which) const {
    switch (which) {
        case SpectrumGraph::Small:
            return widgets_.spectra.smallAutoscale->isChecked();
        case SpectrumGraph::Large:
            return widgets_.spectra.largeAutoscale->isChecked();
        // The 3D page has no switch for its spectrum, so it falls through to autoscaling being on.
        case SpectrumGraph::Eval:
            break;
    }
    return true;
}

bool EvaluationDisplay::autoscaleOn(VideoGraph which) const {
    switch (which) {
        case VideoGraph::Small:
            return widgets_.videos.smallAutoscale->isChecked();
        case VideoGraph::Large:
            return widgets_.videos.largeAutoscale->isChecked();
        // The video graph of the 3D page has no switch either and counts as autoscaled.
        case VideoGraph::Eval:
            break;
    }
    return true;
}

void EvaluationDisplay::PlotVideo(VideoGraph which) {
    AppState& s = state_;
    DisplayGraph& g = graph(which);
    const VideoPlot plot = planVideoPlot(s.videoXValues, s.videoBuffer);
    setGraphPlot(g, 0, 1, plot.x.data(), plot.y.data(), kVideoSamples, plot.colour,
                 QCPGraph::lsLine);
    g.setXRange(plot.xAxis);
    // The switch is only one input: the planning function decides by graph, switch and videoMax
    // whether the range is fixed or taken from the samples.
    const AxisScaling y = videoYScaling(which, autoscaleOn(which), s.videoMax);
    if (y.automatic) {
        // The range is built around the smallest and largest sample of this very cycle, so the
        // axis follows the signal up and down.
        const auto [lo, hi] = std::minmax_element(plot.y.begin(), plot.y.end());
        g.setYRange(autoscaleRange(*lo, *hi));
    } else {
        g.setYRange(y.range);
    }
    // Uses the x values of the plotted curve, so the marks lie on the same coordinates as the
    // samples.
    showSaturation(which, findSaturation(s.videoBuffer, s.videoMax), plot.x);
    g.redraw();
}

void EvaluationDisplay::showSaturation(VideoGraph which, const VideoSaturation& saturation,
                                       const std::array<double, kVideoSamples>& xValues) {
    // Shapes are touched only when there is something to mark or something to take away. When
    // saturation ends, shapeCount() is still above 0, so the marks are replaced once more; after
    // that an unsaturated graph is left alone.
    DisplayGraph& g = graph(which);
    if (g.shapeCount() > 0 || saturation.saturated)
        g.showShapes(saturationMarks(saturation, xValues, state_.videoMax));
    // The 3D evaluation page has no room beside its small video graph; the band marks it there.
    QLabel* label = which == VideoGraph::Large   ? widgets_.videos.largeSaturation
                    : which == VideoGraph::Small ? widgets_.videos.smallSaturation
                                                 : nullptr;
    if (label) label->setVisible(saturation.saturated);
}

void EvaluationDisplay::PlotSpectrum(SpectrumGraph which) {
    AppState& s = state_;
    const std::optional<SpectrumPlot> plot =
        planSpectrumPlot(which, autoscaleOn(which), s.currentParams(), s.runResult, s.spectrumPlot);
    // When there is nothing to plot, the graph keeps its last curves and cursors and is not
    // redrawn.
    if (!plot) return;
    DisplayGraph& g = graph(which);
    // Two styles over the same data: green impulses under a blue line (steps on the 3D page).
    setGraphPlot(g, 0, 2, plot->x.data(), plot->y.data(), kSpectrumBins, plot->underColour,
                 QCPGraph::lsImpulse);
    // Both calls ask for two plots, so neither deletes the other's. Plot 1 comes later and is
    // drawn over plot 0.
    setGraphPlot(g, 1, 2, plot->x.data(), plot->y.data(), kSpectrumBins, plot->overColour,
                 which == SpectrumGraph::Eval ? QCPGraph::lsStepCenter : QCPGraph::lsLine);
    g.setXRange(plot->xAxis);
    g.setYRange(plot->yAxis);
    // A cursor without a planned position stays where it was.
    if (plot->cursors.cursor1) g.cursor(1).moveTo(*plot->cursors.cursor1);
    if (plot->cursors.cursor2) g.cursor(2).moveTo(*plot->cursors.cursor2);
    // With more than eight points this loop would run into cursor 11, the split cursor.
    for (std::size_t i = 0; i < plot->cursors.fir.size(); ++i)
        g.cursor(kFirstFirCursor + static_cast<int>(i)).moveTo(plot->cursors.fir[i]);
    g.redraw();
}

// Draws just what the active page shows in this mode, so the other pages cost nothing per cycle
// and hold older data until they become active.
void EvaluationDisplay::drawVideoCycle(int activePage) {
    switch (videoCycleDrawing(activePage, state_.currentParams().calcMode)) {
        case VideoCycleDrawing::Spectrum:
            PlotSpectrum(SpectrumGraph::Large);
            return;
        case VideoCycleDrawing::Video:
            PlotVideo(VideoGraph::Large);
            return;
        case VideoCycleDrawing::Evaluation2D:
            ShowCurrentResult2D();
            return;
        case VideoCycleDrawing::Evaluation3DVideo:
            PlotVideo(VideoGraph::Eval);
            ShowCurrentResult3D();
            return;
        case VideoCycleDrawing::Evaluation3DSpectrum:
            PlotSpectrum(SpectrumGraph::Eval);
            ShowCurrentResult3D();
            return;
        // The overview holds both small graphs, so this case plots twice from the same cycle.
        case VideoCycleDrawing::Overview:
            PlotVideo(VideoGraph::Small);
            PlotSpectrum(SpectrumGraph::Small);
            return;
    }
}

// Shows a spectrum that does not come from the running loop, with the array index as x. The axis
// ranges, the cursors and the graph on the 3D page are left as they are.
void EvaluationDisplay::plotStoredSpectrum(const std::array<std::int16_t, 128>& values) {
    std::array<double, 128> x{};
    std::array<double, 128> y{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        x[i] = static_cast<double>(i);
        y[i] = values[i];
    }
    for (SpectrumGraph which : {SpectrumGraph::Small, SpectrumGraph::Large}) {
        DisplayGraph& g = graph(which);
        // Removes the two plots of a live spectrum, so the stored one stands alone. The next
        // PlotSpectrum() makes the second plot again.
        g.clearPlots();
        setGraphPlot(g, 0, 1, x.data(), y.data(), x.size(), kStoredSpectrumColour,
                     QCPGraph::lsLine);
        g.redraw();
    }
}

// Moves the split cursor on all three graphs from a given value. It emits nothing, so it can
// answer a changed setting without reporting an edit back.
void EvaluationDisplay::showSplitFrequency(std::uint16_t splitTenths) {
    const PlotPoint at = splitCursorPosition(splitTenths);
    for (DisplayGraph& spectrum : graphs_->spectra) {
        spectrum.cursor(kSplitCursor).moveTo(at);
        spectrum.redraw();
    }
}

// Events other than ValChanged are ignored, here and in the two callbacks below.
void EvaluationDisplay::CC_GRAPHSpectraSmall(Event event) {
    if (event == Event::ValChanged) splitCursorMoved(SpectrumGraph::Small);
}

void EvaluationDisplay::CC_GRAPHSpectra(Event event) {
    if (event == Event::ValChanged) splitCursorMoved(SpectrumGraph::Large);
}

void EvaluationDisplay::CC_GRAPHspectrumEval(Event event) {
    if (event == Event::ValChanged) splitCursorMoved(SpectrumGraph::Eval);
}

// Leads each graph to its own callback; all three end in splitCursorMoved().
void EvaluationDisplay::splitCursorCallback(SpectrumGraph which, Event event) {
    switch (which) {
        case SpectrumGraph::Small:
            CC_GRAPHSpectraSmall(event);
            return;
        case SpectrumGraph::Large:
            CC_GRAPHSpectra(event);
            return;
        case SpectrumGraph::Eval:
            CC_GRAPHspectrumEval(event);
            return;
    }
}

void EvaluationDisplay::splitCursorMoved(SpectrumGraph which) {
    // Reads the position the cursor already has, so whoever calls this must have moved the cursor
    // first.
    const PlotPoint at = graph(which).cursor(kSplitCursor).position();
    const std::optional<SplitCursorDrag> drag = splitCursorDragged(which, at.x);
    // Without a result the drag is neither mirrored nor reported, though the dragged cursor itself
    // has moved.
    if (!drag) return;
    DisplayGraph& mirror = graph(drag->mirrorTo);
    // moveTo() triggers no callback, so the mirrored graph does not send the change back. Only
    // this one graph is mirrored here.
    mirror.cursor(kSplitCursor).moveTo(at);
    mirror.redraw();
    // Comes last, so a directly connected receiver finds both cursors already in their new place.
    emit splitFrequencyEdited(drag->splitFrequency);
}

}  // namespace kavrel
