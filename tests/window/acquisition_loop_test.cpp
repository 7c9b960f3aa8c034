/*
 * Tests the RUN and VIDEO loops of the main window against a simulator that logs the requests it
 * receives. A click that starts a loop returns only when that loop has ended, so whatever a test
 * does during a loop sits in WhenReady objects created before the click; they fire from the event
 * loop that runs inside it. One of them presses BTNStop, closes the window or makes the simulator
 * fall silent, which ends the loop. After the click the tests look at the widgets, the shared
 * state, the recorded status texts and the requests on the wire.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/result_csv.h"
#include "core/acquisition/spectrum_plot.h"
#include "core/acquisition/video_plot.h"
#include "core/config/byte_view.h"
#include "core/protocol/orders.h"
#include "link/link.h"
#include "qcustomplot.h"
#include "sim/sensor_memory.h"
#include "sim/testing/frame_client.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Adds short ways to the loops, their counts and the wire log. takenCycles() includes cycles that
// were not shown, so it can exceed cycles(); tests that count recorded rows need takenCycles().
class AcquisitionLoopTest : public LoggingSensorLoopTest {
  protected:
    AcquisitionCommands& loops() { return w().acquisition(); }
    // Cycles the loops took, shown or not.
    int takenCycles() { return static_cast<int>(loops().redrawScheduler().cyclesTaken()); }
    // Picks the line-OK texts out of the recorded statuses and keeps their order, so a test can
    // check how they alternate.
    std::vector<QString> lineOkTexts() const {
        std::vector<QString> out;
        std::copy_if(statuses_.begin(), statuses_.end(), std::back_inserter(out), isLineOk);
        return out;
    }
    // The order byte of every request the simulator received, in arrival order.
    std::vector<int> ordersOnWire() const { return loggedOrders(logPath_); }
    // RUN until the simulator stops answering after two cycles; the loop ends by its time-out
    // and the simulator answers again.
    void runUntilATimeOutEndsTheLoop() {
        // Two good cycles come first, so the time-out hits a loop that was already working and not
        // one that never got an answer.
        const WhenReady fault([this] { return cycles() >= 2; },
                              [this] { sim_->control("fault no-reply"); });
        control<QPushButton>(w(), "BTNRun")->click();
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        ASSERT_TRUE(fault.done());
        ASSERT_EQ(s_.state.loopState, kLoopTimedOut);
        sim_->control("fault off");
    }
    QColor statusColour() {
        return control<QLineEdit>(w(), "STRINGstatus")->palette().color(QPalette::Text);
    }
};

TEST_F(AcquisitionLoopTest, RunAlternatesTheStatusShowsResultsAndEndsOnStop) {
    // EEPROM and page 1 are chosen so that the checks after the loop can tell that RUN changed
    // both, to RAM and to page 3.
    control<QRadioButton>(w(), "RBTEeprom")->click();
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(1);
    const WhenReady stop([this] { return cycles() >= 5; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();

    ASSERT_TRUE(stop.done());
    EXPECT_FALSE(loops().runLoopActive());
    const std::vector<QString> texts = lineOkTexts();
    ASSERT_GE(texts.size(), 5u);
    // The first text must be the right one, then they take turns: positions 0, 2 and 4 right, 1
    // and 3 left.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].toStdString(), i % 2 == 0 ? kLineOkRight : kLineOkLeft) << i;
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
    EXPECT_EQ(s_.state.loopState, kLoopIdle);
    // Run moved the spectrum page to the 2D evaluation page and made RAM the target.
    EXPECT_EQ(control<QTabWidget>(w(), "TABdisplay")->currentIndex(), 3);
    EXPECT_TRUE(control<QRadioButton>(w(), "RBTRam")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w(), "RBTEeprom")->isChecked());
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Ram);
    EXPECT_TRUE(control<QPushButton>(w(), "BTNVideo")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w(), "BTNGet")->isEnabled());
    // The simulator's result is on the panel.
    EXPECT_GT(s_.state.runResult.freq, 0);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMresultFreq")->value(), s_.state.runResult.freq);
    EXPECT_EQ(control<QSpinBox>(w(), "NUMresultVector")->value(), s_.state.runResult.matchedVector);
    // The panel shows the stored exposure divided by 1000, so 1500 reads as 1.5.
    EXPECT_DOUBLE_EQ(control<QDoubleSpinBox>(w(), "NUMresultExposure")->value(),
                     s_.state.runResult.exposure / 1000.0);
}

TEST_F(AcquisitionLoopTest, VideoDimsItsButtonsAndDrawsOnlyTheActivePage) {
    // In this mode the loop fetches the spectrum as well as the profile, which the checks of
    // sensorSpectrum and of the spectrum plot rely on.
    s_.state.currentParams().calcMode = 0;
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(0);
    bool dimmedWhileRunning = false;
    const WhenReady stop([this] { return cycles() >= 3; },
                         [&] {
                             // Sampled while the loop runs; a check after the click would only see
                             // the state the loop left behind.
                             dimmedWhileRunning =
                                 !control<QPushButton>(w(), "BTNVideo")->isEnabled() &&
                                 !control<QPushButton>(w(), "BTNGet")->isEnabled();
                             control<QPushButton>(w(), "BTNStop")->click();
                         });
    control<QPushButton>(w(), "BTNVideo")->click();

    ASSERT_TRUE(stop.done());
    EXPECT_TRUE(dimmedWhileRunning);
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
    EvaluationDisplay& display = w().evaluation();
    // The overview page drew the profile and the spectrum; the other pages' graphs stayed empty.
    EXPECT_EQ(display.graph(VideoGraph::Small).plot()->graphCount(), 1);
    // The spectrum plot holds two graphs where the profile plot holds one. A count of 0 on the
    // other plots means nothing was drawn there.
    EXPECT_EQ(display.graph(SpectrumGraph::Small).plot()->graphCount(), 2);
    EXPECT_EQ(display.graph(VideoGraph::Large).plot()->graphCount(), 0);
    EXPECT_EQ(display.graph(SpectrumGraph::Large).plot()->graphCount(), 0);
    EXPECT_EQ(display.graph(SpectrumGraph::Eval).plot()->graphCount(), 0);
    const QCPGraph* video = display.graph(VideoGraph::Small).plot()->graph(0);
    // The profile has 256 samples and the graph one point for each; sample 10 is compared as a
    // spot check.
    ASSERT_EQ(video->dataCount(), 256);
    EXPECT_EQ(video->data()->at(10)->value, s_.state.videoBuffer[10]);
    // Point 0 is expected to be 0 and is not compared with the sensor's value, while point 5 has
    // to be the sensor's value unchanged.
    EXPECT_EQ(s_.state.spectrumPlot[0], 0);
    EXPECT_EQ(s_.state.spectrumPlot[5], s_.state.sensorSpectrum[5]);
}

TEST_F(AcquisitionLoopTest, StartingALoopPutsTheKeyboardFocusOnStop) {
    for (const char* start : {"BTNVideo", "BTNRun"}) {
        SCOPED_TRACE(start);
        // The count goes on from the first round to the second, so each round waits for two cycles
        // more than it began with: a start at 7 stops at 9.
        const int before = cycles();
        QString focusedWhileRunning;
        const WhenReady stop([&] { return cycles() >= before + 2; },
                             [&] {
                                 // focusWidget() is null when no widget has the focus. The name
                                 // then stays empty and the comparison below fails without a
                                 // crash.
                                 if (QWidget* focused = QApplication::focusWidget())
                                     focusedWhileRunning = focused->objectName();
                                 control<QPushButton>(w(), "BTNStop")->click();
                             });
        // A mouse click can move the focus to the start button, as a user's does, while click()
        // leaves the focus alone. So the loop really has to move it on to BTNStop.
        QTest::mouseClick(s_.control<QPushButton>(start), Qt::LeftButton);

        ASSERT_TRUE(stop.done());
        EXPECT_EQ(focusedWhileRunning, "BTNStop");
    }
}

TEST_F(AcquisitionLoopTest, SpectrumFreeModeShowsTheVideoOnThe3DPage) {
    s_.state.currentParams().calcMode = 16;
    // 77 is a marker: a loop that fetched a spectrum would overwrite it, and the last check would
    // notice.
    s_.state.sensorSpectrum.fill(77);
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(4);
    const WhenReady stop([this] { return cycles() >= 2; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    w().evaluation().DrawTeachVectors3D();
    // Chosen again after the drawing, so the loop starts on page 4 whatever the drawing did to the
    // tabs.
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(4);
    // Started through the method instead of the button; like the click, it returns when the loop
    // is over.
    loops().VideoAcquisition();

    ASSERT_TRUE(stop.done());
    EvaluationDisplay& display = w().evaluation();
    EXPECT_EQ(display.graph(VideoGraph::Eval).plot()->graphCount(), 1);
    EXPECT_EQ(display.graph(SpectrumGraph::Eval).plot()->graphCount(), 0);
    // The second video order fetched the profile again: the sensor spectrum kept its content.
    EXPECT_EQ(s_.state.sensorSpectrum[3], 77);
}

TEST_F(AcquisitionLoopTest, RequestsRaisedDuringAVideoLoopAreServedInOrderBetweenCycles) {
    s_.state.currentRow = 2;
    int cyclesAtRaise = 0;
    const WhenReady raise([this] { return cycles() >= 2; },
                          [&] {
                              // Reset is pressed before Send, yet the wire must show Send, Get,
                              // Teach and Reset: the loop serves by its own fixed order and not by
                              // the order of the presses.
                              cyclesAtRaise = cycles();
                              // Pressed while the loop waits for a reply: flags only.
                              control<QPushButton>(w(), "ButtonReset")->click();
                              control<QPushButton>(w(), "BTNSend")->click();
                              s_.state.teachRequest = 1;
                              s_.state.getRequest = 1;
                          });
    const WhenReady stop(
        [&] {
            // All four flags at 0 mean that the loop has taken up every request. raise.done() is
            // needed because they are 0 before the presses too, and the further cycles put orders
            // behind the served ones.
            return raise.done() && s_.state.sendRequest == 0 && s_.state.getRequest == 0 &&
                   s_.state.teachRequest == 0 && s_.state.resetRequest == 0 &&
                   cycles() >= cyclesAtRaise + 3;
        },
        [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    // The log already holds requests from before the loop, so the checks count from this position.
    const std::size_t before = ordersOnWire().size();
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(stop.done());

    std::vector<int> served;
    const std::vector<int> orders = ordersOnWire();
    // The orders of the cycles themselves are left out, so only the commands remain, in the order
    // they were sent.
    for (std::size_t i = before; i < orders.size(); ++i)
        if (orders[i] != ORDER_RUN_RESULT && orders[i] != ORDER_VIDEO_DATA)
            served.push_back(orders[i]);
    // Send writes the set and its table, Get reads both, then Teach and Reset.
    EXPECT_EQ(served, (std::vector<int>{ORDER_SEND_RAM, ORDER_SEND_RAM, ORDER_GET_RAM,
                                        ORDER_GET_RAM, ORDER_TEACH, ORDER_RESET_SPECTRA}));
    // They were served between two cycles: a cycle's three orders stay together.
    std::size_t firstServed = before;
    // Walks over the cycle orders to the first command. The six command orders stand in one block
    // with a whole cycle before it: if firstServed is 20, the orders at 17 and at 26 must both be
    // ORDER_RUN_RESULT, each the start of a cycle.
    while (firstServed < orders.size() &&
           (orders[firstServed] == ORDER_RUN_RESULT || orders[firstServed] == ORDER_VIDEO_DATA))
        ++firstServed;
    // These two guards keep the indexes below, three back and six on, inside the log.
    ASSERT_GE(firstServed, before + 3);
    ASSERT_LT(firstServed + 6, orders.size());
    EXPECT_EQ(orders[firstServed - 3], ORDER_RUN_RESULT);
    EXPECT_EQ(orders[firstServed + 6], ORDER_RUN_RESULT);
    EXPECT_EQ(s_.state.loopState, kLoopIdle);
}

TEST_F(AcquisitionLoopTest, NoReplyEndsEachLoopWithItsTimeoutTexts) {
    // Run names the link.
    WhenReady runFault([this] { return cycles() >= 2; },
                       [this] { sim_->control("fault no-reply"); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(runFault.done());
    EXPECT_EQ(w().statusLine(), "Timeout TCP-Server-error!");
    EXPECT_EQ(s_.state.loopState, kLoopTimedOut);
    EXPECT_TRUE(control<QPushButton>(w(), "BTNVideo")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w(), "BTNGet")->isEnabled());

    // Video uses the RS-232 words on any link, in red, with the connection page in front.
    sim_->control("fault off");
    statuses_.clear();
    // Another page goes in front, so finding the connection page there afterwards shows that the
    // time-out brought it up.
    w().showMainPage(MainPage::PA1);
    WhenReady videoFault([this] { return cycles() >= 2; },
                         [this] { sim_->control("fault no-reply"); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(videoFault.done());
    EXPECT_EQ(w().statusLine(), "Timeout RS232-Line!");
    EXPECT_EQ(s_.state.loopState, kLoopTimedOut);
    EXPECT_EQ(statusColour(), QColor(255, 0, 0));
    EXPECT_EQ(w().activeMainPage(), MainPage::Connection);
    // endsWith also demands that nothing was logged after the time-out text.
    EXPECT_TRUE(connectionLog(w()).endsWith(QStringLiteral("Timeout RS232-Line!\n")));

    // The next good result turns the texts black again.
    sim_->control("fault off");
    statuses_.clear();
    const WhenReady stop([this] { return cycles() >= 1; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    EXPECT_EQ(statusColour(), QColor(0, 0, 0));
    EXPECT_EQ(s_.state.loopState, kLoopIdle);
}

TEST_F(AcquisitionLoopTest, ClosingTheWindowDuringALoopEndsItAndWritesTheConfiguration) {
    // With the old file gone, the text read at the end can only come from a write after this
    // point.
    std::filesystem::remove(s_.configPath);
    // The window closes while the handler of the VIDEO click is still running, so the loop has to
    // end without a press of BTNStop.
    const WhenReady close([this] { return cycles() >= 2; }, [this] { w().close(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(close.done());
    // Only "not running" is asked for; the test leaves open which end state a close gives.
    EXPECT_NE(s_.state.loopState, kLoopRunning);
    EXPECT_EQ(s_.state.quitRequest, 1);
    EXPECT_FALSE(loops().videoLoopActive());
    const std::string config = s_.readFile(s_.configPath);
    EXPECT_NE(config.find("[CONNECTION]"), std::string::npos);
}

TEST_F(AcquisitionLoopTest, RunStartedInsideVideoEndsWithItOnOneStop) {
    bool bothRan = false;
    // The press comes from inside the video loop's wait, so the run loop runs nested in it and has
    // to return before the video loop can.
    const WhenReady run([this] { return cycles() >= 2; },
                        [this] { control<QPushButton>(w(), "BTNRun")->click(); });
    // Both loops must be active at the same moment. A RUN that replaced the video loop would never
    // meet this condition.
    const WhenReady stop(
        [this] { return loops().runLoopActive() && loops().videoLoopActive() && cycles() >= 4; },
        [&] {
            bothRan = true;
            control<QPushButton>(w(), "BTNStop")->click();
        });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(stop.done());
    EXPECT_TRUE(bothRan);
    // One press has to end the inner loop and the outer one, since BTNStop is not pressed again.
    EXPECT_FALSE(loops().runLoopActive());
    EXPECT_FALSE(loops().videoLoopActive());
    EXPECT_EQ(s_.state.loopState, kLoopIdle);
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
}

TEST_F(AcquisitionLoopTest, RecordingWritesOneTimeStampedLinePerResult) {
    const std::string path = s_.dir.file("results.csv");
    // The path is queued before the click, because the file dialog asks for it while the click is
    // handled.
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QCheckBox>(w(), "CHKrecord")->click();
    ASSERT_TRUE(loops().recorder().recording());
    const WhenReady stop([this] { return cycles() >= 4; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    // Read after the loop has ended, so the number can be compared exactly with the rows. Cycles
    // that were not shown are recorded too, so cycles() could be too small.
    const int taken = takenCycles();
    EXPECT_GE(taken, cycles());

    std::ifstream file(path);
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header.rfind("time,cycle,row,freq_lines,", 0), 0u) << header;
    std::vector<std::string> rows;
    for (std::string line; std::getline(file, line);) rows.push_back(line);
    EXPECT_EQ(static_cast<int>(rows.size()), taken);
    ASSERT_FALSE(rows.empty());
    // 2024-05-01T12:00:00.123+02:00,1,row,...: the time with its zone offset, then the cycle.
    EXPECT_EQ(rows[0][4], '-');
    EXPECT_EQ(rows[0][10], 'T');
    EXPECT_EQ(rows[0][19], '.');
    EXPECT_TRUE(rows[0][23] == '+' || rows[0][23] == '-') << rows[0];
    EXPECT_EQ(rows[0][26], ':') << rows[0];
    // The stamp is 29 characters long, 23 up to the milliseconds and 6 for the zone offset, so the
    // comma before the cycle column stands at 29.
    EXPECT_EQ(rows[0].substr(29, 3), ",1,") << rows[0];
    // The compared length follows the number of digits: for 12 cycles it is 2 + 2 = 4 characters,
    // ",12,".
    EXPECT_EQ(rows.back().substr(29, std::to_string(taken).size() + 2),
              "," + std::to_string(taken) + ",")
        << rows.back();

    control<QCheckBox>(w(), "CHKrecord")->click();
    EXPECT_FALSE(loops().recorder().recording());
}

TEST_F(AcquisitionLoopTest, RecordingInVideoModeAddsProfileAndSpectrumThatTheSimulatorReplays) {
    const std::string path = s_.dir.file("video.csv");
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QCheckBox>(w(), "CHKrecord")->click();
    const WhenReady stopVideo([this] { return cycles() >= 3; },
                              [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    const int videoCycles = takenCycles();
    // Copied before the run below, which goes on to fill the shared state, because the replay at
    // the end is compared with these values.
    const std::array<std::int16_t, 256> lastVideo = s_.state.videoBuffer;
    const RunResult lastResult = s_.state.runResult;
    // A run appended to the same file starts a section with the run columns.
    const WhenReady stopRun([this, videoCycles] { return takenCycles() >= videoCycles + 2; },
                            [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    // The recording was not switched off in between, so the rows of this run land in the same
    // file; only the click after it ends the recording.
    control<QPushButton>(w(), "BTNRun")->click();
    control<QCheckBox>(w(), "CHKrecord")->click();

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Counts the commas and adds one, which is right as long as no field holds a comma itself.
    const auto fields = [](const std::string& line) {
        return static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1;
    };
    // Two headers, the video rows and at least two run rows: with 3 video cycles that is 1 + 3 + 1
    // + 2 = 7 lines.
    ASSERT_GE(static_cast<int>(lines.size()), videoCycles + 4);
    const std::string videoHeader = resultCsvHeader(videoResultColumns(256));
    const std::string runHeader = resultCsvHeader(kRunResultColumns);
    // getline() drops the line end that the header text carries, so the comparison leaves out the
    // header's last character.
    EXPECT_EQ(lines[0], videoHeader.substr(0, videoHeader.size() - 1));
    EXPECT_NE(lines[0].find(",corr5,video_0,"), std::string::npos);
    EXPECT_NE(lines[0].find(",video_255,spectrum_0,"), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].rfind(',')), ",spectrum_127");
    // 18 result columns, 256 profile samples and 128 spectrum values make 402 fields.
    for (int i = 1; i <= videoCycles; ++i)
        EXPECT_EQ(fields(lines[static_cast<std::size_t>(i)]), 18 + 256 + 128);
    const std::string& lastVideoLine = lines[static_cast<std::size_t>(videoCycles)];
    // Joins the samples as ",v0,v1," and so on into one text, so a single search shows that the
    // whole profile stands in the row without a gap and in order.
    std::string profileText;
    for (const std::int16_t v : lastVideo) profileText += ',' + std::to_string(v);
    EXPECT_NE(lastVideoLine.find(profileText), std::string::npos);
    EXPECT_EQ(lines[static_cast<std::size_t>(videoCycles) + 1],
              runHeader.substr(0, runHeader.size() - 1));
    for (std::size_t i = static_cast<std::size_t>(videoCycles) + 2; i < lines.size(); ++i)
        EXPECT_EQ(fields(lines[i]), 18);

    // The simulator serves the recording: its first result is the first one recorded.
    sim::testing::SimProcess replay({"--tcp", "0", "--replay", path});
    ASSERT_TRUE(replay.ready());
    // Port 0 on the command line leaves the choice to the system, so the real port is asked from
    // the process.
    sim::testing::FrameClient client = sim::testing::FrameClient::tcp(replay.tcpPort());
    std::vector<RunResult> served;
    // One request for each video cycle, so the last answer has to match the last video result kept
    // above.
    for (int i = 0; i < videoCycles; ++i)
        served.push_back(recordFromBytes<RunResult>(client.exchange(ORDER_RUN_RESULT, 0)->data));
    EXPECT_EQ(served.back().freq, lastResult.freq);
    EXPECT_EQ(served.back().ampl, lastResult.ampl);
    EXPECT_EQ(served.back().vlen, lastResult.vlen);
    // 256 samples of two bytes make 512 bytes. Asked right after the last result, the profile has
    // to be the one recorded with it.
    const auto video = client.exchange(ORDER_VIDEO_DATA, 0);
    ASSERT_TRUE(video && video->data.size() == 512u);
    using Samples = std::array<std::int16_t, 256>;
    EXPECT_EQ(recordFromBytes<Samples>(video->data), lastVideo);
}

// REC appends; lines under a header of other columns (an older version's file, a VIDEO section)
// get a header of their own first, and lines under the same columns do not.
TEST_F(AcquisitionLoopTest, RecordingAppendedToAFileStartsAHeaderWhereTheColumnsChange) {
    // This header has 17 columns, without the cycle, and the stamp in its row has no zone offset,
    // so new rows would not fit below it.
    const std::string older =
        "time,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,state_bits,signed,corr1,"
        "corr2,corr3,corr4,corr5\n"
        "2024-05-01T12:00:00.123,none,44,178,0,0,0,1000,600,0,0,0,0,0,0,0,0\n";
    const std::string header = resultCsvHeader(kRunResultColumns);
    const std::string current =
        header + resultCsvRow("2024-05-01T12:00:00.123+02:00", 1, RunResult{});
    // One new header is due after other columns, none after the same columns, and one in a file
    // that does not exist yet.
    struct Case {
        std::string before;
        std::size_t headers;  // header lines after the recording
    } const cases[] = {{older, 1}, {current, 0}, {"", 1}};
    // Gives each case a file name of its own, so no case finds the lines of the one before.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = s_.dir.file("appended" + std::to_string(n++) + ".csv");
        // The empty case writes nothing, so there the recording has to create the file itself.
        if (!c.before.empty()) std::ofstream(path, std::ios::binary) << c.before;
        s_.dialogs.fileAnswers.push_back({2, path});
        control<QCheckBox>(w(), "CHKrecord")->click();
        ASSERT_TRUE(loops().recorder().recording());
        const int before = takenCycles();
        const WhenReady stop([&] { return takenCycles() >= before + 3; },
                             [this] { control<QPushButton>(w(), "BTNStop")->click(); });
        control<QPushButton>(w(), "BTNRun")->click();
        control<QCheckBox>(w(), "CHKrecord")->click();
        ASSERT_FALSE(loops().recorder().recording());

        std::ifstream file(path);
        std::vector<std::string> lines;
        // The line end is put back because `header` carries one and is compared as a whole.
        for (std::string line; std::getline(file, line);) lines.push_back(line + "\n");
        // The number of lines that stood in the file before, 2 for each of the written texts and 0
        // for the empty one. The recording's own lines start at this index.
        const std::size_t kept =
            static_cast<std::size_t>(std::count(c.before.begin(), c.before.end(), '\n'));
        ASSERT_GT(lines.size(), kept + 3);
        EXPECT_EQ(std::count(lines.begin() + static_cast<long>(kept), lines.end(), header),
                  static_cast<long>(c.headers))
            << path;
        if (c.headers == 1) {
            EXPECT_EQ(lines[kept], header) << path;
        }
        // The recording's own cycles count from 1.
        const std::size_t recorded = lines.size() - kept - c.headers;
        EXPECT_EQ(lines[kept + c.headers].substr(29, 3), ",1,") << lines[kept + c.headers];
        // With 2 kept lines, 1 header and 7 lines in all, 4 rows were recorded, and the last one
        // has to carry cycle 4.
        EXPECT_EQ(lines.back().substr(29, std::to_string(recorded).size() + 2),
                  "," + std::to_string(recorded) + ",")
            << lines.back();
    }
}

// A small file system of its own for a recording to fill; unmounted again at the end. Empty when
// this user may not mount one.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::string& at) : at_(at) {
        std::filesystem::create_directory(at);
        // When mount() fails, the directory stays an ordinary one without the 64k limit, so a test
        // has to ask mounted() before it counts on a full disk.
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    // Unmounts only what was mounted here. A file still open on it would keep the mount busy, so
    // the recording has to be closed by then.
    ~SmallFileSystem() {
        if (mounted_) ::umount(at_.c_str());
    }
    // A copy would unmount the same place a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::string at_;
    bool mounted_ = false;
};

// A recording that can no longer write (a full disk, a full device) ends, says why in the
// last-command line, and the loop goes on taking cycles.
TEST_F(AcquisitionLoopTest, ARecordingThatCannotWriteStopsAndTheLoopGoesOn) {
    const SmallFileSystem small(s_.dir.file("small"));
    // /dev/full can be opened, but a write to it fails with "No space left on device", so the
    // first case needs no mount and runs for every user.
    struct Case {
        std::string path;
        bool available;
    } const cases[] = {
        {"/dev/full", true},
        {s_.dir.file("small/results.csv"), small.mounted()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Passed over with a note instead of a failure, because mounting needs rights that the
        // user running the tests may not have.
        if (!c.available) {
            std::cout << "no tmpfs can be mounted here; " << c.path << " left out\n";
            continue;
        }
        QCheckBox* record = control<QCheckBox>(w(), "CHKrecord");
        s_.dialogs.fileAnswers.push_back({2, c.path});
        record->click();
        ASSERT_TRUE(loops().recorder().recording());
        // -1 stands for no failure yet. The stop condition asks for 0 or more, so it cannot hold
        // before the recording has ended.
        int cyclesAtFailure = -1;
        const WhenReady failed([this] { return !loops().recorder().recording(); },
                               [&] { cyclesAtFailure = takenCycles(); });
        // Three cycles taken after the failure show that the loop outlived the recording.
        const WhenReady stop(
            [&] { return cyclesAtFailure >= 0 && takenCycles() >= cyclesAtFailure + 3; },
            [this] { control<QPushButton>(w(), "BTNStop")->click(); });
        // A VIDEO row has 402 fields against 18 in a RUN row, so the small file system fills after
        // fewer cycles.
        control<QPushButton>(w(), "BTNVideo")->click();
        ASSERT_TRUE(failed.done());
        EXPECT_TRUE(stop.done()) << "the loop ended with the recording";
        // The box has to clear itself; if it stayed checked, the click of the next case would
        // switch recording off instead of on.
        EXPECT_FALSE(record->isChecked());
        const QLineEdit* last = control<QLineEdit>(w(), "STRINGlastCommand");
        EXPECT_EQ(last->text().toStdString(), "REC failed: Recording failed, file closed: " +
                                                  c.path + " (No space left on device)");
        EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
    }
}

// A loop ended by a time-out still owns the sensor's commands: Teach, Clear and the row-label
// fetch send nothing then, and the next loop serves what they asked.
TEST_F(AcquisitionLoopTest, AfterALoopsTimeOutTeachAndClearWaitForTheNextLoop) {
    ASSERT_NO_FATAL_FAILURE(runUntilATimeOutEndsTheLoop());

    const std::size_t before = ordersOnWire().size();
    control<QPushButton>(w(), "ButtonTeach")->click();
    // At 0 the clear concerns the current row alone and no answer to a question is queued; the
    // whole-table test sets the switch to 1 and queues one.
    control<QSlider>(w(), "BINSWclearAll")->setValue(0);
    control<QPushButton>(w(), "PICBTNclearTable")->click();
    // Emitted by hand in place of a click on the label of section 2, the press that asks for a
    // row's spectrum.
    emit control<QTableWidget>(w(), "TABLEteach")->verticalHeader()->sectionClicked(2);
    EXPECT_EQ(ordersOnWire().size(), before) << "nothing is sent before the next loop";
    EXPECT_EQ(s_.state.teachRequest, 1);
    EXPECT_EQ(s_.state.resetRequest, 1);

    const WhenReady stop(
        [this] { return s_.state.teachRequest == 0 && s_.state.resetRequest == 0; },
        [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(stop.done());
    // Requests up to `before` belong to the loop that timed out and are cut off, so the counts
    // below cover the new loop alone.
    const std::vector<int> orders = ordersOnWire();
    const std::vector<int> served(orders.begin() + static_cast<std::ptrdiff_t>(before),
                                  orders.end());
    EXPECT_EQ(std::count(served.begin(), served.end(), ORDER_TEACH), 1);
    EXPECT_EQ(std::count(served.begin(), served.end(), ORDER_RESET_SPECTRA), 1);
    // The fetch asked for by the row label is not kept: Teach and Reset wait as flags, but this
    // order is sent neither at once nor by the next loop.
    EXPECT_EQ(std::count(served.begin(), served.end(), ORDER_GET_RAM_SPECTRUM), 0);
}

// A parameter file needs no link: after a loop's time-out it is shown at once, and the next
// loop does not replace it with the sensor's RAM.
TEST_F(AcquisitionLoopTest, AfterALoopsTimeOutAFileGetIsShownAtOnce) {
    QSpinBox* threshold = control<QSpinBox>(w(), "NUMcorrthd");
    const std::string path = s_.dir.file("para.ini");
    control<QRadioButton>(w(), "RBTFile")->click();
    // Takes 55, or 56 when the field already shows 55, so the value saved always differs from the
    // one that was there.
    const int fromFile = threshold->value() == 55 ? 56 : 55;
    threshold->setValue(fromFile);
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w(), "BTNSend")->click();
    ASSERT_EQ(w().statusLine(), "Parameter saved to file!");

    ASSERT_NO_FATAL_FAILURE(runUntilATimeOutEndsTheLoop());

    // Replaces the saved value in the field, so seeing fromFile again shows that the file was
    // read.
    threshold->setValue(3);
    // Chosen a second time because RUN has made RAM the target.
    control<QRadioButton>(w(), "RBTFile")->click();
    s_.dialogs.fileAnswers.push_back({1, path});
    control<QPushButton>(w(), "BTNGet")->click();
    EXPECT_EQ(w().statusLine(), "Parameter read from file!");
    EXPECT_EQ(threshold->value(), fromFile);
    // A request left standing here would make the next loop read RAM over the values from the
    // file.
    EXPECT_EQ(s_.state.getRequest, 0);

    const std::size_t before = ordersOnWire().size();
    // The loop that timed out has already shown cycles, so the stop waits for one more than this
    // count and not for a fixed number.
    const std::size_t cyclesBefore = static_cast<std::size_t>(cycles());
    const WhenReady stop(
        [this, cyclesBefore] { return static_cast<std::size_t>(cycles()) > cyclesBefore; },
        [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(stop.done());
    const std::vector<int> orders = ordersOnWire();
    EXPECT_EQ(std::count(orders.begin() + static_cast<std::ptrdiff_t>(before), orders.end(),
                         ORDER_GET_RAM),
              0);
    EXPECT_EQ(threshold->value(), fromFile);
}

// On a slow link the press that stops a loop lands while the loop's last exchange waits; the
// command is carried out when that exchange is over, so one press is enough.
TEST_F(AcquisitionLoopTest, OnePressOfDisconnectOrTryToConnectDuringALoop) {
    // Try-to-connect has to come first because it leaves the window connected; after Disconnect
    // the check at the start of the next round would fail.
    for (const char* button : {"CBTNTryToConnect", "CBTNDisconnect"}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        // Late replies keep an exchange open long enough for the press to fall inside it.
        sim_->control("fault late-reply=300");
        const auto log = [this] { return connectionLog(w()).toStdString(); };
        // The log still holds the text of earlier connections, so the search below starts at this
        // length.
        const std::size_t logBefore = log().size();
        // exchangeInProgress() is part of the condition so that the press falls within an exchange
        // and not between two.
        const WhenReady press([this] { return cycles() >= 1 && w().link().exchangeInProgress(); },
                              [this, button] { control<QPushButton>(w(), button)->click(); });
        statuses_.clear();
        control<QPushButton>(w(), "BTNVideo")->click();
        ASSERT_TRUE(press.done());
        // Lifted before the wait, so that what the command itself sends is answered without the
        // delay.
        sim_->control("fault off");
        const std::string expected = std::string(button) == "CBTNDisconnect"
                                         ? "SENSOR DISCONNECTED!"
                                         : "TRY TO CONNECT! ...";
        // The command may be carried out only after the click has returned, hence the wait. The
        // link has to be at rest too, before the next round sets its fault.
        EXPECT_TRUE(waitFor([&] {
            return log().find(expected, logBefore) != std::string::npos &&
                   !w().link().exchangeInProgress();
        })) << log().substr(logBefore);
        EXPECT_EQ(s_.state.loopState, kLoopIdle);
    }
    EXPECT_EQ(s_.state.tcpConnectResult, 0);
    EXPECT_EQ(w().statusLine(), "SENSOR DISCONNECTED!");
}

// Clearing the whole table during a loop resets all stored spectra of the set when the loop
// serves it, as a clear without a loop does, not only the current row's.
TEST_F(AcquisitionLoopTest, AWholeTableClearDuringALoopResetsTheWholeSet) {
    const std::size_t before = ordersOnWire().size();
    // A clear of the whole table asks for confirmation while the press is handled, so the yes is
    // queued beforehand.
    s_.dialogs.confirmAnswers.push_back(true);
    const WhenReady clear([this] { return cycles() >= 1; },
                          [this] {
                              // Row 2 is made the current one, so a reset of that row alone would
                              // show another argument than the one for the whole set.
                              control<QSpinBox>(w(), "NUMrow")->setValue(2);
                              control<QSlider>(w(), "BINSWclearAll")->setValue(1);
                              control<QPushButton>(w(), "PICBTNclearTable")->click();
                          });
    // resetRequest is 0 before the press as well, so without clear.done() the loop would be
    // stopped too early.
    const WhenReady stop([this, &clear] { return clear.done() && s_.state.resetRequest == 0; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(stop.done());
    std::vector<testing::LoggedRequest> resets;
    const std::vector<testing::LoggedRequest> sent = testing::loggedOrdersAndArguments(logPath_);
    std::copy_if(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(),
                 std::back_inserter(resets),
                 [](const testing::LoggedRequest& r) { return r.order == ORDER_RESET_SPECTRA; });
    // Exactly one reset may be sent; a second one or one with another argument makes the lists
    // differ.
    EXPECT_EQ(resets,
              (std::vector<testing::LoggedRequest>{{ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET0}}));
}

TEST_F(AcquisitionLoopTest, WhatACommandServedByTheLoopCameToStaysBesideTheStatusLine) {
    QLineEdit* last = control<QLineEdit>(w(), "STRINGlastCommand");
    // With verification on, a Send can fail although the sensor took it, which the second Send
    // needs.
    control<QCheckBox>(w(), "CHECKverifyWrites")->click();
    // What the user reads some cycles after the loop served a Send: by then the loop's own text
    // has long replaced the Send's in the status line.
    struct Seen {
        // The last-command text right after the press, while the Send still waits for the loop.
        QString queued;
        // The same field read again at least three cycles after the loop served the Send.
        QString later;
        QColor colour;
        QString status;
    };
    std::vector<Seen> seen;
    int servedAt = 0;
    // Adds an entry holding the text just after the press; look() fills in its other fields later.
    const auto send = [&] {
        control<QPushButton>(w(), "BTNSend")->click();
        seen.push_back({last->text(), {}, {}, {}});
    };
    // Writes to the newest entry, so a send() has to come before it.
    const auto look = [&] {
        seen.back().later = last->text();
        seen.back().colour = last->palette().color(QPalette::Text);
        seen.back().status = w().statusLine();
    };
    // Five handlers form a chain, each waiting for the one before it through done(): send, served,
    // look and send again, served again, look and stop.
    const WhenReady first([this] { return cycles() >= 1; }, send);
    const WhenReady served([&] { return first.done() && s_.state.sendRequest == 0; },
                           [&] { servedAt = cycles(); });
    // Every store now inverts its first byte, so the second Send fails its verification.
    const WhenReady second([&] { return served.done() && cycles() >= servedAt + 3; },
                           [&] {
                               // look() has to run before send(), which adds a new entry and would
                               // make back() the wrong one.
                               look();
                               sim_->control("fault store-different");
                               send();
                           });
    // servedAt is used a second time. The stop handler reads it only once this one is done, so it
    // does not see the first Send's count.
    const WhenReady servedAgain([&] { return second.done() && s_.state.sendRequest == 0; },
                                [&] { servedAt = cycles(); });
    // If the second Send is served at cycle 9, the look and the stop come at cycle 12 or later,
    // when the loop's own text is back in the status line.
    const WhenReady stop([&] { return servedAgain.done() && cycles() >= servedAt + 3; },
                         [&] {
                             look();
                             control<QPushButton>(w(), "BTNStop")->click();
                         });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(stop.done());
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& one : seen) {
        EXPECT_EQ(one.queued, "SEND: waiting for the running loop");
        EXPECT_TRUE(isLineOk(one.status)) << one.status.toStdString();
    }
    EXPECT_TRUE(seen[0].later.startsWith("SEND: Transmission successful [SET0]"))
        << seen[0].later.toStdString();
    EXPECT_TRUE(seen[0].later.endsWith(" - verified")) << seen[0].later.toStdString();
    EXPECT_EQ(seen[0].colour, QColor(Qt::black));
    EXPECT_TRUE(seen[1].later.startsWith("SEND failed: VERIFY FAILED: Power sent "))
        << seen[1].later.toStdString();
    EXPECT_EQ(seen[1].colour, QColor(0xFF, 0x00, 0x00));
}

TEST_F(AcquisitionLoopTest, AFileOpenedDuringALoopIsShownAndNotTheSensorsRam) {
    QSpinBox* threshold = control<QSpinBox>(w(), "NUMcorrthd");
    const std::string path = s_.dir.file("opened.ini");
    // The file gets 55, the field is set to 60 afterwards, and the sensor's RAM holds neither the
    // file's value nor a typed one, so the threshold at the end tells which source won.
    threshold->setValue(55);
    s_.dialogs.fileAnswers.push_back({2, path});
    control<QPushButton>(w(), "CBTNSaveFile")->click();
    ASSERT_EQ(w().statusLine(), "Parameter saved to file!");
    // The sensor's RAM holds another threshold, so a Get from RAM would show.
    ASSERT_NE(sim::factoryConfiguration().paramSet(0).corrThreshold, 55);
    threshold->setValue(60);

    s_.dialogs.fileAnswers.push_back({1, path});
    const WhenReady open([this] { return cycles() >= 1; },
                         [this] { control<QPushButton>(w(), "CBTNOpenFile")->click(); });
    // getRequest is 0 before the file is opened as well, so open.done() has to hold first.
    const WhenReady stop([this, &open] { return open.done() && s_.state.getRequest == 0; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(stop.done());
    // Opening a file must not change the target: a later Get or Send still goes to the sensor's
    // RAM.
    EXPECT_EQ(s_.state.transferTarget, TransferTarget::Ram);
    EXPECT_EQ(threshold->value(), 55);
    // The 60 typed before was an unsent edit the file replaced, between two cycles.
    EXPECT_EQ(control<QLineEdit>(w(), "STRINGlastCommand")->text(),
              "OPEN FILE replaced 1 unsent edit of SET0: THRESHOLD [%] - UNDO puts it back; "
              "OPEN FILE: Parameter read from file!");
}

}  // namespace
}  // namespace kavrel::test
