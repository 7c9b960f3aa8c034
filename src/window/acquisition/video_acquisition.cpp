#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "core/acquisition/video_plot.h"
#include "link/link.h"
#include "link/sensor_operations.h"
#include "qcustomplot.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window/help_placement.h"
#include "window/sensor_commands.h"

namespace kavrel {

void AcquisitionCommands::CC_BTNVideo(Event event) {
    AppState& s = state_;
    switch (event) {
        case Event::LeftClick: {
            const int page = activeDisplayPage();
            display_.drawTeachVectorsForMode(s.currentParams().calcMode, s.currentTeachTable());
            DisplayGraph& video = display_.graph(VideoGraph::Large);
            video.plot()->yAxis->rescale();
            video.setXRange(planVideoPlot(s.videoXValues, s.videoBuffer).xAxis);
            controls_.displayTabs->setCurrentIndex(page);
            return;
        }
        case Event::RightClick:
            help_.showHelpBeside(controls_.video, -40, 10,
                                 "VIDEO-BUTTON:\nTransfer video-signal (pixel information)\n= "
                                 "intensity profile of linear-line-sensor,\nvia serial "
                                 "communication interface to PC.");
            return;
        case Event::Commit:
            break;
        default:
            return;
    }
    if (s.loopState == kLoopRunning || commands_.refuseWhileExchangeWaits("VIDEO")) return;
    emit ramTargetNeeded();
    VideoAcquisition();
}

void AcquisitionCommands::VideoAcquisition() {
    AppState& s = state_;
    Link& link = link_;
    beginLoop();
    ++videoDepth_;
    // Without reconnecting, a failed fetch of the result or the video ends the loop after this
    // cycle (the fetch makes the loop idle); the spectrum fetch decides about a time-out.
    const auto cycle = [this, &link](bool& stopAsked) {
        const bool result = loopFetch([&link] { return FetchRunResult(link); }, stopAsked);
        const bool video = loopFetch([&link] { return FetchVideoData(link, 0); }, stopAsked);
        const bool spectrum = loopFetch([&link] { return FetchVideoData(link, 1); }, stopAsked);
        // Reconnecting tries again a cycle that lost any of its three parts; a cycle somebody
        // stopped ends as it always did.
        return reconnect_.enabled() && !stopAsked ? result && video && spectrum : spectrum;
    };
    for (;;) {
        if (!takeCycle(cycle, LoopMode::Video)) {
            reportTimeout(videoTimeout(s));
            break;
        }
        std::copy_n(s.sensorSpectrum.begin(), s.spectrumPlot.size(), s.spectrumPlot.begin());
        cycleTaken(true);
        cycleDone(true);
        if (!continueAfterCycle(s)) break;
        // A drawing and the buttons pressed since the last wait get their turn; this returns at
        // once when nothing is pending.
        QCoreApplication::processEvents();
        if (runPending_ && s.loopState == kLoopRunning) {
            runPending_ = false;
            RunAcquisition();
        }
        if (s.loopState != kLoopRunning) break;
    }
    runPending_ = false;
    --videoDepth_;
    EndAcquisition();
}

}  // namespace kavrel
