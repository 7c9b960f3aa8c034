#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/video_plot.h"
#include "core/acquisition/video_saturation.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

constexpr int kGuardMs = 60000;
constexpr int kVideoPage = 2;
constexpr int kOverviewPage = 0;

bool isLineOk(const QString& text) {
    return text == QString::fromLatin1(kLineOkRight.data(), kLineOkRight.size()) ||
           text == QString::fromLatin1(kLineOkLeft.data(), kLineOkLeft.size());
}

// The window connected to a simulator over TCP, with the shown cycles counted by the status
// line's arrow.
class LoopAgainstSimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        s_.start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                         [this](const QString& text) { cycles_ += isLineOk(text) ? 1 : 0; });
        guard_ = std::make_unique<WhenReady>(
            [t = QDeadlineTimer(kGuardMs)] { return t.hasExpired(); },
            [this] {
                ADD_FAILURE() << "loop still running after the guard time";
                s_.state.loopState = kLoopIdle;
            });
    }
    MainWindow& w() { return s_.window(); }
    void stop() { control<QPushButton>(w(), "BTNStop")->click(); }

    WindowSession s_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    int cycles_ = 0;
    std::unique_ptr<WhenReady> guard_;
};

class VideoSaturationTest : public LoopAgainstSimulatorTest {
  protected:
    QLabel* label(const char* page) { return control<QLabel>(w(), page, "TEXTsaturation"); }
    DisplayGraph& videoGraph() { return w().evaluation().graph(VideoGraph::Large); }
    // The user sets a long exposure and full LED power on PA2 and sends them to the sensor.
    void sendLongExposureAtFullPower() {
        w().showMainPage(MainPage::Pa2);
        auto* entry = control<QDoubleSpinBox>(w(), "NUMexposureTime");
        entry->selectAll();
        QTest::keyClicks(entry, "5.000");
        QTest::keyClick(entry, Qt::Key_Return);
        QSlider* power = control<QSlider>(w(), "SLIDEPower");
        QTest::keyClick(power, Qt::Key_End);
        ASSERT_EQ(power->value(), power->maximum());
        control<QPushButton>(w(), "BTNSend")->click();
        ASSERT_EQ(s_.state.currentParams().exposureTime, 5000);
    }
    // Video on `page` for a few cycles; what the page showed while the loop ran.
    struct Seen {
        bool labelShown = false;
        std::size_t marks = 0;
        VideoSaturation profile;
    };
    Seen videoOn(int page, const char* pageName) {
        control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(page);
        Seen seen;
        const WhenReady look([this] { return cycles_ >= 4; },
                             [&] {
                                 seen.labelShown = !label(pageName)->isHidden();
                                 const VideoGraph graph =
                                     page == kVideoPage ? VideoGraph::Large : VideoGraph::Small;
                                 seen.marks = w().evaluation().graph(graph).shapeCount();
                                 seen.profile = findSaturation(s_.state.videoBuffer,
                                                               s_.state.videoMax);
                                 stop();
                             });
        control<QPushButton>(w(), "BTNVideo")->click();
        EXPECT_TRUE(look.done());
        return seen;
    }
};

TEST_F(VideoSaturationTest, ANormalSceneShowsNoMark) {
    const Seen seen = videoOn(kVideoPage, "PageVideo");
    EXPECT_FALSE(seen.profile.saturated);
    EXPECT_FALSE(seen.labelShown);
    EXPECT_EQ(seen.marks, 0u);
    EXPECT_TRUE(label("PageOverview")->isHidden());
}

TEST_F(VideoSaturationTest, ALongExposureAtFullPowerIsMarkedAndNamed) {
    sendLongExposureAtFullPower();
    const Seen seen = videoOn(kVideoPage, "PageVideo");
    ASSERT_TRUE(seen.profile.saturated) << seen.profile.samplesAtTop << " samples at the top";
    EXPECT_TRUE(seen.labelShown);
    EXPECT_EQ(label("PageVideo")->text().toStdString(), kReceiverSaturatedText);
    EXPECT_GE(seen.marks, 1u);
    // The status line keeps the loop's own texts.
    EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
}

TEST_F(VideoSaturationTest, TheOverviewMarksItTooAndTheMarkGoesWithTheSaturation) {
    sendLongExposureAtFullPower();
    const Seen saturated = videoOn(kOverviewPage, "PageOverview");
    ASSERT_TRUE(saturated.profile.saturated);
    EXPECT_TRUE(saturated.labelShown);
    EXPECT_GE(saturated.marks, 1u);

    // Back to a short exposure: the next loop shows neither the label nor the band.
    auto* entry = control<QDoubleSpinBox>(w(), "NUMexposureTime");
    entry->selectAll();
    QTest::keyClicks(entry, "0.500");
    QTest::keyClick(entry, Qt::Key_Return);
    control<QPushButton>(w(), "BTNSend")->click();
    cycles_ = 0;
    const Seen normal = videoOn(kOverviewPage, "PageOverview");
    EXPECT_FALSE(normal.profile.saturated);
    EXPECT_FALSE(normal.labelShown);
    EXPECT_EQ(normal.marks, 0u);
}

}  // namespace
}  // namespace kavrel::test
