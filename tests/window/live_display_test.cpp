#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "core/acquisition/current_result.h"
#include "core/acquisition/redraw_pacing.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/video_plot.h"
#include "core/protocol/orders.h"
#include "qcustomplot.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/acquisition/redraw_scheduler.h"
#include "window/panel/mode_layout_view.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

constexpr double kFrameMs = std::chrono::duration<double, std::milli>(kScreenFrame).count();
constexpr double kReadoutMs = std::chrono::duration<double, std::milli>(kReadoutPeriod).count();

// One line of a result recording, by column name.
using CsvLine = std::map<std::string, double>;

// A column's number; a word (the row column's "none") reads -1.
double number(const std::string& field) {
    double value = -1;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// The result lines of a recording by column name (the time column left out).
std::vector<CsvLine> readRecording(const std::string& path) {
    std::ifstream file(path);
    std::vector<CsvLine> lines;
    std::vector<std::string> header;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("time,", 0) == 0) {
            header = split(line);
            continue;
        }
        const std::vector<std::string> fields = split(line);
        CsvLine& values = lines.emplace_back();
        for (std::size_t i = 1; i < std::min(header.size(), fields.size()); ++i)
            values[header[i]] = number(fields[i]);
    }
    return lines;
}

// The window against a simulator that answers at once, so the loops take cycles far faster than
// a screen shows them; every result is recorded.
class LiveDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        logPath_ = s_.dir.file("requests.log");
        sim_ = startLoggingSimulator(logPath_, {"--cycle-ms", std::to_string(cycleMs())});
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        s_.start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        guard_ = guardLoops(s_);
        recordingPath_ = s_.dir.file("results.csv");
        s_.dialogs.fileAnswers.push_back({2, recordingPath_});
        control<QCheckBox>(w(), "CHKrecord")->click();
        ASSERT_TRUE(w().acquisition().recorder().recording());
    }
    virtual int cycleMs() const { return 0; }

    MainWindow& w() { return s_.window(); }
    const RedrawScheduler& redraws() { return w().acquisition().redrawScheduler(); }
    // The mode's pages and teach drawing with `page` in front, as a user who chose the mode and
    // the page sees them.
    void showPage(int page, std::uint16_t calcMode) {
        s_.state.currentParams().calcMode = calcMode;
        w().modeLayout().showModePages(showModePages(calcMode));
        w().evaluation().drawTeachVectorsForMode(calcMode, s_.state.currentTeachTable());
        control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(page);
    }
    int runResultsOnWire() const {
        const std::vector<int> orders = loggedOrders(logPath_);
        return static_cast<int>(std::count(orders.begin(), orders.end(), ORDER_RUN_RESULT));
    }
    long recordedLines() const { return static_cast<long>(readRecording(recordingPath_).size()); }

    WindowSession s_;
    std::string logPath_;
    std::string recordingPath_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    std::unique_ptr<WhenReady> guard_;
};

TEST_F(LiveDisplayTest, EveryCycleIsRecordedWhileTheDisplayRedrawsAtMostOncePerFrame) {
    const std::vector<std::pair<const char*, int>> loops = {{"BTNVideo", 4}, {"BTNRun", 3}};
    for (const auto& [button, page] : loops) {
        SCOPED_TRACE(button);
        showPage(page, 5);
        const int ordersBefore = runResultsOnWire();
        const long cyclesBefore = redraws().cyclesTaken();
        const long redrawsBefore = redraws().redraws();
        const long readoutsBefore = redraws().readoutDrawings();
        const long linesBefore = recordedLines();
        const WhenReady stop([&] { return redraws().cyclesTaken() - cyclesBefore >= 300; },
                             [this] { control<QPushButton>(w(), "BTNStop")->click(); });
        QElapsedTimer clock;
        clock.start();
        control<QPushButton>(w(), button)->click();
        const double elapsedMs = static_cast<double>(clock.elapsed());
        ASSERT_TRUE(stop.done());

        const long cycles = redraws().cyclesTaken() - cyclesBefore;
        const long redrawn = redraws().redraws() - redrawsBefore;
        EXPECT_EQ(recordedLines() - linesBefore, cycles);
        EXPECT_EQ(runResultsOnWire() - ordersBefore, cycles);
        // The first cycle shows at once, then at most one per frame; Stop shows the held cycle at
        // once, and the end of the loop the cycle that was on its way then.
        EXPECT_LE(redrawn, static_cast<long>(elapsedMs / kFrameMs) + 3) << cycles << " cycles";
        EXPECT_LT(redrawn, cycles);
        EXPECT_GE(redrawn, 1);
        // The readouts follow at a pace that can be read, and still follow.
        const long readouts = redraws().readoutDrawings() - readoutsBefore;
        EXPECT_LE(readouts, static_cast<long>(elapsedMs / kReadoutMs) + 3) << redrawn << " redraws";
        EXPECT_GE(readouts, 1);
    }
}

// What a stopped loop leaves on the screen: the indicators and the graphs of the page in front
// show the last cycle the loop took, as the recording has it.
struct AfterStopCase {
    const char* name;
    const char* button;
    int page;
    std::uint16_t calcMode;
};

TEST_F(LiveDisplayTest, AfterStopTheDisplayShowsTheLastCycleTaken) {
    const std::vector<AfterStopCase> cases = {
        {"video, overview", "BTNVideo", 0, 5},
        {"video, 3D page", "BTNVideo", 4, 13},
        {"run, 2D page", "BTNRun", 3, 5},
    };
    for (const AfterStopCase& c : cases) {
        SCOPED_TRACE(c.name);
        showPage(c.page, c.calcMode);
        const long cyclesBefore = redraws().cyclesTaken();
        // Stopped while the latest cycle waits for the end of its frame, so that only the end
        // of the loop can show it.
        bool stoppedWhileHolding = false;
        const WhenReady stop(
            [&] { return redraws().cyclesTaken() - cyclesBefore >= 50 && redraws().holding(); },
            [&] {
                stoppedWhileHolding = redraws().holding();
                control<QPushButton>(w(), "BTNStop")->click();
            });
        control<QPushButton>(w(), c.button)->click();
        ASSERT_TRUE(stop.done());
        EXPECT_TRUE(stoppedWhileHolding);
        EXPECT_FALSE(redraws().holding());
        const std::vector<CsvLine> recorded = readRecording(recordingPath_);
        ASSERT_FALSE(recorded.empty());
        const CsvLine& last = recorded.back();
        const RunResult& r = s_.state.runResult;
        // The state holds the last result taken (the recording has FREQ in lines, EXPT in ms).
        ASSERT_EQ(last.at("cycle"), static_cast<double>(recorded.size()));
        ASSERT_EQ(last.at("ampl"), r.ampl);
        ASSERT_EQ(last.at("area"), r.area);
        ASSERT_DOUBLE_EQ(last.at("expt_ms"), r.exposure / 1000.0);
        ASSERT_DOUBLE_EQ(last.at("freq_lines"), r.freq / 10.0);

        EXPECT_EQ(control<QSpinBox>(w(), "NUMresultFreq")->value(), r.freq);
        EXPECT_EQ(control<QSpinBox>(w(), "NUMresultAmp")->value(), last.at("ampl"));
        EXPECT_EQ(control<QSpinBox>(w(), "NUMresultArea")->value(), last.at("area"));
        EXPECT_EQ(control<QSpinBox>(w(), "NUMresultVlen")->value(), last.at("vlen"));
        EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(w(), "NUMresultExposure")->value(),
                         last.at("expt_ms"));
        EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");

        EvaluationDisplay& display = w().evaluation();
        if (c.page == 0) {
            const QCPGraph* video = display.graph(VideoGraph::Small).plot()->graph(0);
            ASSERT_EQ(video->dataCount(), 256);
            for (int i = 0; i < 256; ++i)
                EXPECT_EQ(video->data()->at(i)->value, last.at("video_" + std::to_string(i))) << i;
            const QCPGraph* spectrum = display.graph(SpectrumGraph::Small).plot()->graph(1);
            ASSERT_EQ(spectrum->dataCount(), 128);
            for (int i : {1, 20, 64, 127})
                EXPECT_EQ(spectrum->data()->at(i)->value, last.at("spectrum_" + std::to_string(i)))
                    << i;
        }
        if (c.page == 4) {
            const QCPGraph* spectrum = display.graph(SpectrumGraph::Eval).plot()->graph(1);
            ASSERT_EQ(spectrum->dataCount(), 128);
            for (int i : {1, 20, 64, 127})
                EXPECT_EQ(spectrum->data()->at(i)->value, last.at("spectrum_" + std::to_string(i)))
                    << i;
            const CurrentResult3D view = planCurrentResult3D(r, s_.state.teachExtents);
            for (std::size_t g = 0; g < kProjectionCount3D; ++g) {
                EXPECT_EQ(display.graph3D(g).cursor(1).position().x, view.projections[g].cursor.x);
                EXPECT_EQ(display.graph3D(g).cursor(1).position().y, view.projections[g].cursor.y);
            }
        }
        if (c.page == 3) {
            const CurrentResult2D view = planCurrentResult2D(
                r, s_.state.teachExtents, control<QCheckBox>(w(), "CHKzoom")->isChecked(),
                s_.state.currentTeachTable());
            for (std::size_t g = 0; g < kProjectionCount2D; ++g) {
                EXPECT_EQ(display.graph2D(g).cursor(1).position().x, view.projections[g].cursor.x);
                EXPECT_EQ(display.graph2D(g).cursor(1).position().y, view.projections[g].cursor.y);
            }
        }
    }
}

TEST_F(LiveDisplayTest, APageBroughtToTheFrontUnderARunningLoopShowsTheLatestCycleAtOnce) {
    showPage(0, 5);
    long cycleOnSwitch = 0;
    std::vector<double> profileOnSwitch;
    const WhenReady switchPage([this] { return redraws().cyclesTaken() >= 20; },
                               [&] {
                                   control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(2);
                                   // Read before the loop takes another cycle.
                                   cycleOnSwitch = redraws().cyclesTaken();
                                   const QCPGraph* video =
                                       w().evaluation().graph(VideoGraph::Large).plot()->graph(0);
                                   for (int i = 0; video && i < video->dataCount(); ++i)
                                       profileOnSwitch.push_back(video->data()->at(i)->value);
                               });
    const WhenReady stop([&] { return switchPage.done(); },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(stop.done());

    // Every cycle since the window started was recorded, so line n is cycle n.
    const std::vector<CsvLine> recorded = readRecording(recordingPath_);
    ASSERT_GE(static_cast<long>(recorded.size()), cycleOnSwitch);
    ASSERT_GE(cycleOnSwitch, 1);
    const CsvLine& latest = recorded[static_cast<std::size_t>(cycleOnSwitch - 1)];
    ASSERT_EQ(profileOnSwitch.size(), 256u);
    for (std::size_t i = 0; i < profileOnSwitch.size(); ++i)
        EXPECT_EQ(profileOnSwitch[i], latest.at("video_" + std::to_string(i))) << i;
}

// A sensor slower than the screen: every cycle is drawn as it arrives.
class SlowSensorLiveDisplayTest : public LiveDisplayTest {
  protected:
    int cycleMs() const override { return 50; }
};

TEST_F(SlowSensorLiveDisplayTest, EveryCycleIsDrawnAsItArrives) {
    showPage(0, 5);
    const long cyclesBefore = redraws().cyclesTaken();
    const long redrawsBefore = redraws().redraws();
    const WhenReady stop([&] { return redraws().cyclesTaken() - cyclesBefore >= 6; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(stop.done());
    EXPECT_EQ(redraws().redraws() - redrawsBefore, redraws().cyclesTaken() - cyclesBefore);
}

}  // namespace
}  // namespace kavrel::test
