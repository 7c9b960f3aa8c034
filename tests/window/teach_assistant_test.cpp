// The teach page's assistant as a user reaches it: the steadiness indicator, TEACH WHEN STEADY,
// SUGGEST TOL with TAKE, the overlap warning and the recognition table, against the simulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "link/link.h"
#include "link/sensor_operations.h"
#include "window/panel/parameter_panel.h"
#include "window/panel/teach_table_editor.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// Actions done one after the other from whatever event loop runs (also the loops' reply waits),
// each as soon as its condition holds.
class AssistantScript {
  public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    explicit AssistantScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (next_ < steps_.size() && steps_[next_].ready()) steps_[next_++].action();
        });
        timer_.start(testing::kConditionCheckMs);
    }
    bool finished() const { return next_ == steps_.size(); }
    std::size_t reached() const { return next_; }

  private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class TeachAssistantTest : public ::testing::Test {
  protected:
    void startWith(const std::vector<std::string>& scene) {
        s_.writeConfig(kNoSensorConfig);
        std::vector<std::string> args{"--tcp", "0"};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene.front()});
        sim_ = std::make_unique<sim::testing::SimProcess>(args);
        ASSERT_TRUE(sim_->ready());
        s_.start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        w().showMainPage(MainPage::TeachTable);
        QObject::connect(control<QLineEdit>(w(), "STRINGlastCommand"), &QLineEdit::textChanged,
                         [this](const QString& text) { lastCommands_.push_back(text); });
        guard_ = guardLoops(s_);
    }
    MainWindow& w() { return s_.window(); }
    void click(const char* name) { control<QPushButton>(w(), name)->click(); }
    QString text(const char* name) { return control<QLabel>(w(), name)->text(); }
    int taughtCount() const {
        return static_cast<int>(
            std::count_if(lastCommands_.begin(), lastCommands_.end(), [](const QString& t) {
                return t == QStringLiteral("TEACH: TEACH new spectrum ... -> Ok!");
            }));
    }
    // The matched-count cell of a row of the recognition table (rows from 1; 0 for none).
    int matched(int row) {
        auto* table = control<QTableWidget>(w(), "TABLErecognition");
        const int index = row == 0 ? table->rowCount() - 1 : row - 1;
        return table->item(index, 0)->text().toInt();
    }
    // Types `value` into a cell of TABLEteach (row and column from 1) and presses Enter.
    void type(int row, int column, const QString& value) {
        typeIntoTeachCell(w(), row, column, value);
    }

    WindowSession s_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    std::vector<QString> lastCommands_;
    std::unique_ptr<WhenReady> guard_;
};

TEST_F(TeachAssistantTest, NoisySurfacesTaughtWithSuggestedTolerancesAreRecognisedAsTheirRows) {
    startWith({"noise=0.03"});
    control<QSpinBox>(w(), "NUMmaxvec")->setValue(4);
    for (int surface = 1; surface <= 4; ++surface) {
        SCOPED_TRACE("surface " + std::to_string(surface));
        sim_->control("surface " + std::to_string(surface));
        control<QSpinBox>(w(), "NUMrow")->setValue(surface - 1);
        click("ButtonTeach");
        ASSERT_EQ(w().statusLine(), "TEACH new spectrum ... -> Ok!");
        // Without a loop the button watches the part itself.
        click("BTNsuggestTolerance");
        const QString proposal = lastCommands_.back();
        EXPECT_TRUE(proposal.startsWith(QStringLiteral("SUGGEST TOL: row %1: ").arg(surface)))
            << proposal.toStdString();
        EXPECT_TRUE(proposal.contains(QStringLiteral(": TOL "))) << proposal.toStdString();
        ASSERT_TRUE(control<QPushButton>(w(), "BTNtakeTolerance")->isEnabled());
        click("BTNtakeTolerance");
        // An ordinary edit: in the table, marked unsent, not in the record.
        EXPECT_TRUE(w().teachTable().hasUnsentMark(surface, 7)) << proposal.toStdString();
        EXPECT_FALSE(control<QPushButton>(w(), "BTNtakeTolerance")->isEnabled());
        EXPECT_TRUE(lastCommands_.back().startsWith(
            QStringLiteral("SUGGEST TOL: row %1 TOL ").arg(surface)))
            << lastCommands_.back().toStdString();
    }
    // The surface whose FREQ jumps between two peaks needed the widest box.
    EXPECT_GT(w().teachTable().cell(4, 7), 40.0);
    EXPECT_TRUE(text("TEXTrowOverlaps").isEmpty()) << text("TEXTrowOverlaps").toStdString();
    click("BTNSend");
    ASSERT_EQ(w().statusLine(), "Transmission successful [SET0] - Line Ok!");

    // Each surface held for a while under the running loop; the table counts the last second.
    control<QSpinBox>(w(), "NUMrecognitionSeconds")->setValue(1);
    std::vector<std::array<int, 5>> counts(5);
    std::vector<AssistantScript::Step> steps;
    for (int surface = 1; surface <= 4; ++surface) {
        auto settled = std::make_shared<QDeadlineTimer>();
        steps.push_back({[] { return true; },
                         [this, surface, settled] {
                             sim_->control("surface " + std::to_string(surface));
                             *settled = QDeadlineTimer(1300);
                         }});
        steps.push_back({[settled] { return settled->hasExpired(); },
                         [this, surface, &counts] {
                             for (int row = 0; row <= 4; ++row) counts[surface][row] = matched(row);
                         }});
    }
    steps.push_back({[] { return true; }, [this] { click("BTNStop"); }});
    AssistantScript script(std::move(steps));
    click("BTNRun");
    ASSERT_TRUE(script.finished());
    for (int surface = 1; surface <= 4; ++surface) {
        SCOPED_TRACE("surface " + std::to_string(surface));
        int total = 0;
        for (int row = 0; row <= 4; ++row) total += counts[surface][row];
        EXPECT_GE(total, 50);
        EXPECT_GE(counts[surface][surface] * 100, total * 95);
        for (int row = 1; row <= 4; ++row)
            if (row != surface) {
                EXPECT_EQ(counts[surface][row], 0) << "row " << row;
            }
    }
}

// The features of each surface at rest, as the sensor measures them now.
std::vector<RunResult> restingFeatures(sim::testing::SimProcess& sim, Link& link, AppState& state) {
    std::vector<RunResult> surfaces;
    for (int surface = 1; surface <= 4; ++surface) {
        sim.control("surface " + std::to_string(surface));
        EXPECT_TRUE(FetchRunResult(link).done());
        surfaces.push_back(state.runResult);
    }
    EXPECT_EQ(sim.control("surface auto").rfind("ok", 0), 0u) << "the line moves on";
    return surfaces;
}

bool holdsOneSurface(const TeachVector& v, const std::vector<RunResult>& surfaces) {
    for (const RunResult& r : surfaces)
        if (std::abs(v.frequency - r.freq) <= 10 && std::abs(v.amplitude - r.ampl) <= 6 &&
            std::abs(v.areaRatio - r.area) <= 10 && std::abs(v.vlen - r.vlen) <= 6 &&
            std::abs(v.dmmv - r.dmmv) <= 6)
            return true;
    return false;
}

TEST_F(TeachAssistantTest, TeachWhenSteadyNeverTeachesAPartThatIsChangingOver) {
    startWith({});
    const std::vector<RunResult> surfaces = restingFeatures(*sim_, w().link(), s_.state);
    control<QCheckBox>(w(), "CHKteachWhenSteady")->setChecked(true);
    control<QCheckBox>(w(), "CHECKBOXautoIncrement")->setChecked(true);
    control<QSpinBox>(w(), "NUMmaxvec")->setValue(4);
    control<QSpinBox>(w(), "NUMrow")->setValue(0);
    auto changing = [this] { return text("LABELsteadiness") == QStringLiteral("CHANGING"); };
    auto teach = [this] { click("ButtonTeach"); };
    // TEACH at moments the user picks without looking: right away, as a change-over begins (a
    // TEACH is served only on a steady part, so the first CHANGING after it is the next
    // change-over), and a while after a part came.
    auto after = std::make_shared<QDeadlineTimer>();
    AssistantScript script(std::vector<AssistantScript::Step>{
        {[] { return true; }, teach},
        {[this, changing] { return taughtCount() == 1 && changing(); }, teach},
        {[this] { return taughtCount() == 2; }, [after] { *after = QDeadlineTimer(1100); }},
        {[after] { return after->hasExpired(); }, teach},
        {[this, changing] { return taughtCount() == 3 && changing(); }, teach},
        {[this] { return taughtCount() == 4; }, [this] { click("BTNStop"); }},
    });
    click("BTNRun");
    std::string commands;
    for (const QString& c : lastCommands_) commands += c.toStdString() + "\n";
    ASSERT_TRUE(script.finished()) << "reached step " << script.reached() << ", commands:\n"
                                   << commands;
    const auto held = std::count_if(
        lastCommands_.begin(), lastCommands_.end(),
        [](const QString& t) { return t.contains(QStringLiteral("waits for the part to rest")); });
    EXPECT_GE(held, 3) << "the TEACHes pressed while the part was changing were held back\n"
                       << commands;
    for (int row = 0; row < 4; ++row) {
        const TeachVector& v = s_.state.config.teachTable(0).rows[row];
        EXPECT_TRUE(holdsOneSurface(v, surfaces))
            << "row " << row + 1 << " FREQ " << v.frequency << " AMPL " << v.amplitude << " AREA "
            << v.areaRatio << " VLEN " << v.vlen << " DMMV " << v.dmmv;
    }
}

TEST_F(TeachAssistantTest, ATeachHeldForAPartThatNeverRestsIsGivenUpWithAClearMessage) {
    // Parts that rest a fifth of a second never stay steady for half a second.
    startWith({"dwell=0.2"});
    const TeachVector before = s_.state.config.teachTable(0).rows[0];
    control<QCheckBox>(w(), "CHKteachWhenSteady")->setChecked(true);
    control<QSpinBox>(w(), "NUMrow")->setValue(0);
    bool sawChanging = false;
    AssistantScript script(std::vector<AssistantScript::Step>{
        {[this] { return text("LABELsteadiness") == QStringLiteral("CHANGING"); },
         [this, &sawChanging] {
             sawChanging = true;
             click("ButtonTeach");
         }},
        {[this] { return lastCommands_.back().contains(QStringLiteral("given up")); },
         [this] { click("BTNStop"); }},
    });
    click("BTNRun");
    ASSERT_TRUE(script.finished());
    EXPECT_TRUE(sawChanging);
    EXPECT_NE(std::find(lastCommands_.begin(), lastCommands_.end(),
                        QStringLiteral("TEACH: row 1 waits for the part to rest (it is changing)")),
              lastCommands_.end());
    EXPECT_EQ(lastCommands_.back(),
              QStringLiteral("TEACH failed: row 1 given up: the part did not rest within 10 s"));
    EXPECT_EQ(s_.state.teachRequest, 0);
    EXPECT_EQ(taughtCount(), 0);
    EXPECT_EQ(s_.state.config.teachTable(0).rows[0], before);
    EXPECT_EQ(text("LABELsteadiness"), QStringLiteral("NO\nRESULTS"));
}

TEST_F(TeachAssistantTest, OverlappingRowsAreNamedAsTheTableAndTheModeChange) {
    startWith({});
    // The sensor's SET0 compares FREQ/AMPL + EXPT over five rows that hold one default vector.
    ASSERT_EQ(s_.state.currentParams().calcMode, 5);
    control<QSpinBox>(w(), "NUMmaxvec")->setValue(2);
    auto warning = [this] { return control<QLabel>(w(), "TEXTrowOverlaps"); };
    EXPECT_EQ(warning()->text(), QStringLiteral("rows 1 and 2 overlap"));
    EXPECT_EQ(warning()->toolTip(),
              QStringLiteral("rows 1 and 2 overlap in FREQ/AMPL/EXPT: a part may match either"));
    // Row 2 moved away in AMPL alone keeps them apart, typed and not yet sent.
    type(2, 2, QStringLiteral("200"));
    EXPECT_EQ(warning()->text(), QString());
    EXPECT_EQ(warning()->toolTip(), QString());
    // In FREQ mode AMPL no longer keeps them apart.
    choose(control<QComboBox>(w(), "DROPcalcmode"), 0);
    EXPECT_EQ(warning()->toolTip(),
              QStringLiteral("rows 1 and 2 overlap in FREQ: a part may match either"));
    control<QSpinBox>(w(), "NUMmaxvec")->setValue(3);
    EXPECT_EQ(warning()->text(), QStringLiteral("rows 1 and 2 overlap, +2"));
    EXPECT_EQ(warning()->toolTip(),
              QStringLiteral("rows 1 and 2 overlap in FREQ: a part may match either\n"
                             "rows 1 and 3 overlap in FREQ: a part may match either\n"
                             "rows 2 and 3 overlap in FREQ: a part may match either"));
}

}  // namespace
}  // namespace kavrel::test
