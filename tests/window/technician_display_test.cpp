/*
 * Runs the window's video and measuring loops against a simulated sensor and checks two displays:
 * the saturation label with its marks in the graph, and the spread texts of the measured features.
 * Button clicks start the loops, and a counter fed by the status line tells how far a loop has
 * come. Since the results are read right after the start click, each WhenReady is created before
 * it; its action runs while the loop is going, reads the display and stops the loop. Expected
 * values come from the shared state, so they follow the data of the moment rather than fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <string>
#include <utility>

#include "core/acquisition/acquisition_cycle.h"
#include "core/acquisition/video_plot.h"
#include "core/acquisition/video_saturation.h"
#include "window/acquisition/display_graph.h"
#include "window/acquisition/evaluation_display.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

constexpr int kVideoPage = 2;
constexpr int kOverviewPage = 0;

// The window connected to a simulator over TCP, with the shown cycles counted by the status
// line's arrow.
class LoopAgainstSimulatorTest : public ::testing::Test {
  protected:
    // The order matters: the window reads its configuration at start, the simulator must run
    // before its port can be asked for, and the counter is attached only after connecting, so
    // status texts of the connection itself are not counted.
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        sim_ = startSimulator();
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        s_.start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                         [this](const QString& text) { cycles_ += isLineOk(text) ? 1 : 0; });
        guard_ = guardLoops(s_);
    }
    MainWindow& w() { return s_.window(); }
    void stop() { control<QPushButton>(w(), "BTNStop")->click(); }

    WindowSession s_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    // Counts changes of the status text that pass isLineOk. textChanged fires only when the text
    // differs, so a cycle counts because its arrow changes the line. Nothing resets it between two
    // loops of one test.
    int cycles_ = 0;
    // Declared last and so destroyed first, while the simulator and the session it was made from
    // still exist.
    std::unique_ptr<WhenReady> guard_;
};

class VideoSaturationTest : public LoopAgainstSimulatorTest {
  protected:
    QLabel* label(const char* page) { return control<QLabel>(w(), page, "TEXTsaturation"); }
    DisplayGraph& videoGraph() { return w().evaluation().graph(VideoGraph::Large); }
    // The user sets a long exposure and full LED power on PA2 and sends them to the sensor.
    void sendLongExposureAtFullPower() {
        w().showMainPage(MainPage::PA2);
        auto* entry = control<QDoubleSpinBox>(w(), "NUMexposureTime");
        entry->selectAll();
        // The typed text replaces the selected old value, and Return commits it. The entry is in
        // milliseconds and the record in microseconds, so 5.000 arrives as 5000 after the send.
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
        // Label, marks and profile are taken in one callback before stop(), so they describe the
        // same moment of the running loop. Page 2 is matched with the large graph, the overview
        // page with the small one.
        const WhenReady look(
            [this] { return cycles_ >= 4; },
            [&] {
                seen.labelShown = !label(pageName)->isHidden();
                const VideoGraph graph = page == kVideoPage ? VideoGraph::Large : VideoGraph::Small;
                seen.marks = w().evaluation().graph(graph).shapeCount();
                seen.profile = findSaturation(s_.state.videoBuffer, s_.state.videoMax);
                stop();
            });
        control<QPushButton>(w(), "BTNVideo")->click();
        // An ASSERT cannot be used in a function that returns a value. If the callback never ran,
        // Seen keeps its defaults: no label, no marks, not saturated.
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
    // The first loop left the counter at 4 or more. Without the reset the condition would hold at
    // once, and the look could catch the display before the short exposure reached it.
    cycles_ = 0;
    const Seen normal = videoOn(kOverviewPage, "PageOverview");
    EXPECT_FALSE(normal.profile.saturated);
    EXPECT_FALSE(normal.labelShown);
    EXPECT_EQ(normal.marks, 0u);
}

class FeatureSpreadTest : public LoopAgainstSimulatorTest {
  protected:
    QString text(const char* feature) {
        return control<QLabel>(w(), (std::string("TEXTspread") + feature).c_str())->text();
    }
    bool shown(const char* feature) {
        return !control<QLabel>(w(), (std::string("TEXTspread") + feature).c_str())->isHidden();
    }
};

// "FREQ 312..330 σ4.1": the minimum and maximum, or nothing when the text is not a spread.
std::optional<std::pair<double, double>> range(const QString& text, const char* feature) {
    // For "FREQ 312..330 σ4.1" the groups are FREQ, 312 and 330. The anchors reject any extra
    // text, and the form has no sign, so a negative number gives nullopt, as does the name of
    // another feature.
    static const QRegularExpression form(
        QString::fromUtf8("^(\\w+) (\\d+(?:\\.\\d+)?)\\.\\.(\\d+(?:\\.\\d+)?) σ\\d+\\.\\d+$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch() || m.captured(1) != QLatin1String(feature)) return std::nullopt;
    return std::make_pair(m.captured(2).toDouble(), m.captured(3).toDouble());
}

TEST_F(FeatureSpreadTest, ARunFillsTheSpreadOfTheModesFeatures) {
    ASSERT_EQ(s_.state.currentParams().calcMode, 5);  // FREQ/AMPL + EXPT
    w().showMainPage(MainPage::TeachTable);
    QElapsedTimer running;
    QString whileRunning;
    // Two conditions work in a chain: the first counted cycle starts the timer, and 600 ms later
    // this one reads the text and stops the loop. Until then the timer is invalid and the
    // condition stays false.
    const WhenReady look([&] { return running.isValid() && running.elapsed() >= 600; },
                         [&] {
                             whileRunning = text("FREQ");
                             stop();
                         });
    const WhenReady started([this] { return cycles_ >= 1; }, [&] { running.start(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(look.done());

    EXPECT_TRUE(range(whileRunning, "FREQ")) << whileRunning.toStdString();
    for (const char* feature : {"FREQ", "AMPL"}) {
        SCOPED_TRACE(feature);
        const auto r = range(text(feature), feature);
        ASSERT_TRUE(r) << text(feature).toStdString();
        EXPECT_LE(r->first, r->second);
        EXPECT_TRUE(shown(feature));
    }
    // The last result lies within the spread shown when the loop ended.
    const auto freq = range(text("FREQ"), "FREQ");
    EXPECT_LE(freq->first, s_.state.runResult.freq);
    EXPECT_GE(freq->second, s_.state.runResult.freq);
    // A static exposure: EXPT in milliseconds, without spread.
    const double ms = s_.state.runResult.exposure / 1000.0;
    EXPECT_EQ(text("EXPT").toStdString(),
              QString::asprintf("EXPT %.2f..%.2f σ0.00", ms, ms).toStdString());
    EXPECT_TRUE(shown("EXPT"));
    // The features mode 5 does not compare are left out, as their columns are dimmed.
    for (const char* feature : {"AREA", "VLEN", "DMMV"}) {
        SCOPED_TRACE(feature);
        EXPECT_FALSE(shown(feature));
    }
}

TEST_F(FeatureSpreadTest, TheVideoLoopFillsItAfterARun) {
    // This object is still in scope during the second loop, which has to pass 3 cycles and reach
    // 30, so the test relies on WhenReady acting only once.
    const WhenReady firstStop([this] { return cycles_ >= 3; }, [this] { stop(); });
    control<QPushButton>(w(), "BTNRun")->click();
    ASSERT_TRUE(range(text("FREQ"), "FREQ")) << text("FREQ").toStdString();

    cycles_ = 0;
    const WhenReady look([this] { return cycles_ >= 30; }, [this] { stop(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(look.done());
    const auto freq = range(text("FREQ"), "FREQ");
    ASSERT_TRUE(freq) << text("FREQ").toStdString();
    EXPECT_LE(freq->first, s_.state.runResult.freq);
    EXPECT_GE(freq->second, s_.state.runResult.freq);
}

}  // namespace
}  // namespace kavrel::test
