#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/acquisition/evaluation_features.h"
#include "core/acquisition/video_plot.h"
#include "core/config/parameter_set.h"
#include "core/teach/teach_overlap.h"
#include "window/acquisition/display_widgets.h"
#include "window/widgets/event_adapter.h"

class QCustomPlot;

namespace kavrel {

class Dialogs;
class DisplayGraph;
class FileFolders;
class LargeProjection;
class StatusLine;
struct AppState;
struct RunResultView;
struct VideoSaturation;
enum class SpectrumGraph;
enum class VideoGraph;

// The evaluation displays of TABdisplay: the run result on the main panel and the teach table
// page, the teach vectors and the current measurement in the projection graphs, and the video
// and spectrum graphs. Every drawing replots its graphs once, queued, so a cycle that touches a
// graph twice still draws it once.
class EvaluationDisplay : public QObject {
    Q_OBJECT

  public:
    // The graphs of TABdisplay it draws on, and the widgets beside them that show the run
    // result: the panel's indicators, the set names, the exposure and power sliders and the teach
    // table.
    EvaluationDisplay(const DisplayWidgets& widgets, AppState& state, Dialogs& dialogs,
                      FileFolders& folders, StatusLine& effects);
    ~EvaluationDisplay() override;

    // Cursors, styles and the split-cursor drag of every graph; once, after the pages are built.
    void setUpGraphs();

    // The teach vectors of `table` in the 2D or 3D projection graphs; the number drawn is
    // maxVectorNo of the displayed set. The overloads without arguments draw the displayed set.
    void DrawTeachVectors2D(std::uint16_t calcMode, const TeachTable& table);
    void DrawTeachVectors3D(std::uint16_t calcMode, const TeachTable& table);
    void DrawTeachVectors2D();
    void DrawTeachVectors3D();
    // DrawTeachVectors3D for modes 11..16, DrawTeachVectors2D for the others.
    void drawTeachVectorsForMode(std::uint16_t calcMode, const TeachTable& table);
    // The rows of `overlaps` marked in every projection graph that draws them, with the pairs in
    // the graph's tooltip, now and in every later teach drawing until the next call.
    void markOverlaps(const std::vector<RowOverlap>& overlaps);

    // The latest runResult on PANEL and the teach table page; pageIndex is TABdisplay's page.
    void ShowRunResult(int pageIndex);
    // Of the run result, only the current-value cursor of the 2D page: what a drawing between
    // two readouts moves.
    void showRunResultCursor(int pageIndex);
    void ShowCurrentResult2D();
    void ShowCurrentResult3D();

    // GRAPHexposure alone shows the band of one teach vector with cursor 2 on its exposure time
    // (the selected teach-table row).
    void showExposureBand(const TeachVector& vector);

    // What a video cycle draws on the active page of TABdisplay (only that page is drawn).
    void drawVideoCycle(int activePage);

    // The intensity profile videoBuffer in one video graph, y scaled after its autoscale switch.
    void PlotVideo(VideoGraph graph);
    // spectrumPlot in one spectrum graph with cursors 1..10; nothing in the spectrum-free modes.
    void PlotSpectrum(SpectrumGraph graph);
    // A stored spectrum of a teach row: one dark-green plot in GRAPHSpectraSmall and
    // GRAPHSpectra, nothing else changed.
    void plotStoredSpectrum(const std::array<std::int16_t, 128>& values);
    // Cursor 11 of the three spectrum graphs at the split frequency (tenths of a line).
    void showSplitFrequency(std::uint16_t splitTenths);

    // Callbacks of the spectrum and video graphs; a cursor drag raises ValChanged.
    void CC_GRAPHSpectraSmall(Event event);
    void CC_GRAPHSpectra(Event event);
    void CC_GRAPHspectrumEval(Event event);

    // The graph's cursors, shapes and plots, as the drawings left them; tests read them.
    DisplayGraph& graph(SpectrumGraph which);
    DisplayGraph& graph(VideoGraph which);
    DisplayGraph& graph2D(std::size_t index);
    DisplayGraph& graph3D(std::size_t index);
    DisplayGraph& exposure();
    // The projection the user opened large (a double-click on it), if one was ever opened.
    LargeProjection* largeView() const { return large_.get(); }
    void openLarge(DisplayGraph& projection, const Projection& features);

  signals:
    // The 3D drawing of `calcMode`'s teach vectors wants that mode's pages shown.
    void modePagesNeeded(std::uint16_t calcMode);
    // The run result moved the exposure slider to `ms`; the exposure entry follows it.
    void exposureFollowed(double ms);
    // A dragged split cursor chose `frequency`: NUMsplitfreq takes it as an edit of the user's.
    void splitFrequencyEdited(int frequency);

  private:
    struct Graphs;
    struct Marks;

    // The bands over a saturated profile's stretches and the label beside the graph.
    void showSaturation(VideoGraph graph, const VideoSaturation& saturation,
                        const std::array<double, kVideoSamples>& xValues);
    void splitCursorMoved(SpectrumGraph graph);
    void splitCursorCallback(SpectrumGraph graph, Event event);
    void parkSpectrumCursors();
    // The teach rows' shapes of a projection graph, with the marks of the overlapping rows.
    void showTeachShapes(DisplayGraph& projection, std::size_t drawn);
    void fitAxes2D();
    void fitAxes3D();
    void showIndicators(const RunResultView& view);
    void showTableMarks(const RunResultView& view);
    void markTableRows(const RunResultView& view);
    bool autoscaleOn(SpectrumGraph graph) const;
    bool autoscaleOn(VideoGraph graph) const;

    DisplayWidgets widgets_;
    AppState& state_;
    Dialogs& dialogs_;
    FileFolders& folders_;
    StatusLine& effects_;
    std::unique_ptr<Graphs> graphs_;
    std::unique_ptr<Marks> marks_;
    // Destroyed before the graphs it follows.
    std::unique_ptr<LargeProjection> large_;
};

}  // namespace kavrel
