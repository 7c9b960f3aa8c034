#include "window/desktop/desktop_basics.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QXmlStreamReader>
#include <filesystem>

#include "core/config/parameter_file.h"
#include "core/protocol/orders.h"
#include "program_version.h"
#include "qcustomplot.h"
#include "window/desktop/about_box.h"
#include "window/desktop/graph_export.h"
#include "window/desktop/guide_viewer.h"
#include "window/desktop/recent_files.h"
#include "window/desktop/shortcuts.h"
#include "window/panel/parameter_panel.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

// The buttons the command keys press, with their keys.
struct KeyedButton {
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const KeyedButton kKeyedButtons[] = {
    {"CBTNOpenFile", Qt::Key_O, Qt::ControlModifier},
    {"CBTNSaveFile", Qt::Key_S, Qt::ControlModifier},
    {"BTNRun", Qt::Key_F5, Qt::NoModifier},
    {"BTNVideo", Qt::Key_F6, Qt::NoModifier},
    {"BTNStop", Qt::Key_F7, Qt::NoModifier},
    {"BTNSend", Qt::Key_F9, Qt::NoModifier},
    {"BTNGet", Qt::Key_F10, Qt::NoModifier},
    {"BTNguide", Qt::Key_F1, Qt::NoModifier},
};

// A parameter file whose SET0 correlation threshold is `threshold`.
std::string writeParameterFile(const std::string& path, std::uint16_t threshold) {
    SensorConfiguration config;
    initParameterData(config);
    config.paramSet(0).corrThreshold = threshold;
    EXPECT_TRUE(saveParameterFile(path, config).ok()) << path;
    return path;
}

// Drag data as a file manager gives it.
std::unique_ptr<QMimeData> filesDragged(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// Drags `data` onto `target` and lets go, as the user does; true when the target took the drag.
bool dragAndDrop(QWidget* target, const QMimeData* data) {
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        start();
    }
    void start() {
        s_.start();
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    void restart() {
        s_.close();
        start();
    }
    MainWindow& w() { return s_.window(); }
    QSpinBox* threshold() { return control<QSpinBox>(w(), "NUMcorrthd"); }
    QString lastCommand() { return control<QLineEdit>(w(), "STRINGlastCommand")->text(); }
    // The recent-files menu as it shows when opened.
    QMenu* recentMenu() {
        auto* menu = control<QMenu>(w(), "MENUrecentFiles");
        emit menu->aboutToShow();
        return menu;
    }
    // Every press and every click of the keyed buttons.
    struct Spies {
        std::vector<std::unique_ptr<QSignalSpy>> pressed;
        std::vector<std::unique_ptr<QSignalSpy>> clicked;
    };
    Spies spyOnKeyedButtons() {
        Spies spies;
        for (const KeyedButton& k : kKeyedButtons) {
            auto* button = control<QAbstractButton>(w(), k.button);
            spies.pressed.push_back(
                std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
            spies.clicked.push_back(
                std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        }
        return spies;
    }

    WindowSession s_;
};

TEST_F(DesktopTest, EachKeyPressesItsButtonAsAClickDoesAndNamesItInTheTooltip) {
    for (std::size_t i = 0; i < std::size(kKeyedButtons); ++i) {
        const KeyedButton& k = kKeyedButtons[i];
        auto* button = control<QAbstractButton>(w(), k.button);
        ASSERT_TRUE(button->isEnabled()) << k.button;
        // The file dialogs are cancelled; the guide opens beside the window.
        s_.dialogs.fileAnswers.push_back({});
        const Spies spies = spyOnKeyedButtons();
        QTest::keyClick(&w(), k.key, k.modifiers);
        ASSERT_TRUE(waitFor([&] { return spies.clicked[i]->count() == 1; }, 2000)) << k.button;
        QCoreApplication::processEvents();
        for (std::size_t j = 0; j < std::size(kKeyedButtons); ++j) {
            EXPECT_EQ(spies.pressed[j]->count(), i == j ? 1 : 0) << k.button << " pressed";
            EXPECT_EQ(spies.clicked[j]->count(), i == j ? 1 : 0) << k.button << " clicked";
        }
        const QString key = QKeySequence(k.key | k.modifiers).toString(QKeySequence::NativeText);
        EXPECT_TRUE(button->toolTip().endsWith(QStringLiteral("Key: ") + key))
            << k.button << ": " << button->toolTip().toStdString();
        s_.dialogs.fileAnswers.clear();
        if (auto* guide = w().findChild<QDialog*>(QStringLiteral("DIALOGguide"))) guide->close();
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    // Open and Save asked for their files; the other commands asked for none.
    EXPECT_EQ(s_.dialogs.fileRequests.size(), 2u);
}

TEST_F(DesktopTest, TypingIntoAFieldStartsNoCommandButTheKeysStillAct) {
    // The TCP fields are the window's text fields.
    w().showMainPage(MainPage::Connection);
    choose(control<QComboBox>(w(), "DROPComType"), 1);
    QWidget* portText = control<QLineEdit>(w(), "StringPortNumber");
    QWidget* address = control<QComboBox>(w(), "STRINGipAddress")->lineEdit();
    w().showMainPage(MainPage::PA1);
    QWidget* number = threshold();
    struct Field {
        const char* name;
        std::function<QWidget*()> focus;
    };
    const Field fields[] = {
        {"port number text",
         [&] {
             w().showMainPage(MainPage::Connection);
             portText->setFocus();
             return portText;
         }},
        {"IP address",
         [&] {
             w().showMainPage(MainPage::Connection);
             address->setFocus();
             return address;
         }},
        {"PA1 number",
         [&] {
             w().showMainPage(MainPage::PA1);
             number->setFocus();
             return number;
         }},
        {"teach table cell",
         [&]() -> QWidget* {
             w().showMainPage(MainPage::TeachTable);
             auto* table = control<QTableWidget>(w(), "TABLEteach");
             table->setFocus();
             table->setCurrentCell(0, 0);
             QTest::keyClick(table, Qt::Key_F2);
             QCoreApplication::processEvents();
             return QApplication::focusWidget();
         }},
    };
    for (const Field& f : fields) {
        QWidget* field = f.focus();
        ASSERT_NE(field, nullptr) << f.name;
        ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }, 2000)) << f.name;
        const Spies spies = spyOnKeyedButtons();
        QTest::keyClicks(field, QStringLiteral("rsvg oq 5679 10 ?"));
        for (Qt::Key stray : {Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Delete})
            QTest::keyClick(field, stray);
        QTest::qWait(150);
        for (std::size_t j = 0; j < std::size(kKeyedButtons); ++j) {
            EXPECT_EQ(spies.pressed[j]->count(), 0) << f.name << ": " << kKeyedButtons[j].button;
            EXPECT_EQ(spies.clicked[j]->count(), 0) << f.name << ": " << kKeyedButtons[j].button;
        }
        EXPECT_TRUE(s_.dialogs.fileRequests.empty()) << f.name;
        // A command key typed in the field still acts, and takes the focus as a click would.
        QWidget* focused = QApplication::focusWidget();
        s_.dialogs.fileAnswers.push_back({});
        QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return spies.clicked[1]->count() == 1; }, 2000)) << f.name;
        EXPECT_TRUE(control<QPushButton>(w(), "CBTNSaveFile")->hasFocus()) << f.name;
        s_.dialogs.fileRequests.clear();
        s_.dialogs.fileAnswers.clear();
        QTest::keyClick(&w(), Qt::Key_Escape);
    }
}

TEST_F(DesktopTest, SaveKeyTakesTheValueStillBeingTyped) {
    // FREQ/AMPL + EXPT with ten rows: the teach table's FREQ cells can be edited.
    ParameterSet& shown = s_.state.config.paramSet(0);
    shown.calcMode = 5;
    shown.digOutMode = 2;
    shown.maxVectorNo = 10;
    w().panel().showParameterSet(0);
    struct Case {
        const char* field;
        std::function<QWidget*()> startTyping;
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"PA1 number",
         [&]() -> QWidget* {
             w().showMainPage(MainPage::PA1);
             threshold()->setFocus();
             QTest::keyClick(threshold(), Qt::Key_A, Qt::ControlModifier);
             return threshold();
         },
         "77", "Corr-Threshold = 77"},
        {"teach table cell",
         [&]() -> QWidget* {
             w().showMainPage(MainPage::TeachTable);
             auto* table = control<QTableWidget>(w(), "TABLEteach");
             table->setFocus();
             table->setCurrentCell(0, 0);
             QTest::keyClick(table, Qt::Key_F2);
             QCoreApplication::processEvents();
             QWidget* editor = QApplication::focusWidget();
             if (editor == table) return nullptr;
             QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
             return editor;
         },
         "1234", "Frequency at max. Amplitude = 1234"},
    };
    for (const Case& c : cases) {
        QWidget* field = c.startTyping();
        ASSERT_NE(field, nullptr) << c.field;
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        const std::string path = s_.dir.file(std::string(c.typed) + ".ini");
        s_.dialogs.fileAnswers.push_back({2, path});
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(path); }, 2000)) << c.field;
        EXPECT_EQ(w().statusLine(), "Parameter saved to file!") << c.field;
        const std::string text = s_.readFile(path);
        EXPECT_NE(text.find(c.saved), std::string::npos) << c.field << ":\n" << text;
    }
}

TEST_F(DesktopTest, QuitKeyClosesTheWindowAndWritesTheConfiguration) {
    std::filesystem::remove(s_.configPath);
    QTest::keyClick(&w(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(std::filesystem::exists(s_.configPath));
}

TEST_F(DesktopTest, ADroppedParameterFileOpensAsOpenFileDoesAndOtherDropsAreRefused) {
    const std::string good = writeParameterFile(s_.dir.file("dropped.ini"), 66);
    const std::string text = s_.dir.file("notes.txt");
    testing::writeBytes(text, "[PSET0]\nCorr-Threshold = 11\n");
    const std::string other = writeParameterFile(s_.dir.file("other.INI"), 12);
    std::filesystem::create_directory(s_.dir.file("folder.ini"));
    const QString q = QString::fromStdString(good);
    struct Refused {
        const char* what;
        QStringList paths;
    };
    const Refused refused[] = {
        {"a text file", {QString::fromStdString(text)}},
        {"two parameter files", {q, QString::fromStdString(other)}},
        {"a folder", {QString::fromStdString(s_.dir.file("folder.ini"))}},
        {"a file that is not there", {QString::fromStdString(s_.dir.file("gone.ini"))}},
    };
    for (const Refused& r : refused) {
        const auto data = filesDragged(r.paths);
        EXPECT_FALSE(dragAndDrop(&w(), data.get())) << r.what;
    }
    EXPECT_NE(threshold()->value(), 66);

    // On the window's background, on a field (which would take text), on a graph.
    w().showMainPage(MainPage::Connection);
    const char* targets[] = {"PANEL", "StringPortNumber", "GRAPHexposure"};
    std::uint16_t value = 66;
    for (const char* name : targets) {
        writeParameterFile(good, value);
        QWidget* target = std::string(name) == "PANEL" ? &w() : control<QWidget>(w(), name);
        const QString before = control<QLineEdit>(w(), "StringPortNumber")->text();
        const auto data = filesDragged({q});
        ASSERT_TRUE(dragAndDrop(target, data.get())) << name;
        ASSERT_TRUE(waitFor([&] { return threshold()->value() == value; }, 2000)) << name;
        EXPECT_EQ(w().statusLine(), "Parameter read from file!") << name;
        EXPECT_EQ(lastCommand(), "OPEN FILE: Parameter read from file!") << name;
        EXPECT_EQ(control<QLineEdit>(w(), "StringPortNumber")->text(), before) << name;
        EXPECT_EQ(s_.state.paramFilePath, good);
        ++value;
    }
    // The drop asked no dialog: the dropped file was the answer.
    EXPECT_TRUE(s_.dialogs.fileRequests.empty());
    // A later Open file... asks again.
    s_.dialogs.fileAnswers.push_back({});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    EXPECT_EQ(s_.dialogs.fileRequests.size(), 1u);
}

TEST_F(DesktopTest, RecentFilesSurviveARestartNewestFirstAndOpenInOneStep) {
    const std::string first = writeParameterFile(s_.dir.file("first.ini"), 31);
    const std::string second = writeParameterFile(s_.dir.file("second.ini"), 32);
    const std::string saved = s_.dir.file("saved.ini");
    const auto firstDrop = filesDragged({QString::fromStdString(first)});
    ASSERT_TRUE(dragAndDrop(&w(), firstDrop.get()));
    s_.dialogs.fileAnswers.push_back({1, second});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    s_.dialogs.fileAnswers.push_back({2, saved});
    control<QPushButton>(w(), "CBTNSaveFile")->click();
    // A cancelled or failed open adds nothing.
    s_.dialogs.fileAnswers.push_back({});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    s_.dialogs.fileAnswers.push_back({1, s_.dir.file("missing.ini")});
    control<QPushButton>(w(), "CBTNOpenFile")->click();
    // Opened again, a file moves to the top instead of being listed twice.
    const auto again = filesDragged({QString::fromStdString(first)});
    ASSERT_TRUE(dragAndDrop(control<QWidget>(w(), "TABmain"), again.get()));
    ASSERT_TRUE(waitFor([&] { return threshold()->value() == 31; }, 2000));

    restart();
    const std::vector<std::string> wanted = {first, saved, second};
    EXPECT_EQ(w().desktop().recent().all(), wanted);
    const std::string config = s_.readFile(s_.configPath);
    EXPECT_NE(config.find("[RECENT PARAMETER FILES]"), std::string::npos) << config;
    QMenu* menu = recentMenu();
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(QStringLiteral("ACTIONrecentFile"))) entries.push_back(a);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->text().toStdString(), "&3 second.ini  (" + s_.dir.path().string() + ")");

    // A file gone since is listed but cannot be chosen.
    std::filesystem::remove(saved);
    menu = recentMenu();
    EXPECT_FALSE(menu->findChild<QAction*>(QStringLiteral("ACTIONrecentFile2"))->isEnabled());
    QAction* third = menu->findChild<QAction*>(QStringLiteral("ACTIONrecentFile3"));
    ASSERT_TRUE(third->isEnabled());
    const std::size_t asked = s_.dialogs.fileRequests.size();
    third->trigger();
    EXPECT_EQ(threshold()->value(), 32);
    // The line may first name edits the file replaced; what the open said ends it.
    EXPECT_TRUE(lastCommand().endsWith("OPEN FILE: Parameter read from file!"))
        << lastCommand().toStdString();
    EXPECT_EQ(w().desktop().recent().all().front(), second);
    EXPECT_EQ(s_.dialogs.fileRequests.size(), asked);

    recentMenu()->findChild<QAction*>(QStringLiteral("ACTIONclearRecentFiles"))->trigger();
    restart();
    EXPECT_TRUE(w().desktop().recent().all().empty());
}

TEST_F(DesktopTest, RecentFilesKeepTenAndTheSameFileOnce) {
    RecentFiles& recent = w().desktop().recent();
    for (int i = 1; i <= 12; ++i) recent.add(s_.dir.file("f" + std::to_string(i) + ".ini"));
    recent.add(s_.dir.path().string() + "/./f12.ini");
    ASSERT_EQ(recent.all().size(), 10u);
    EXPECT_EQ(recent.all().front(), s_.dir.file("f12.ini"));
    EXPECT_EQ(recent.all().back(), s_.dir.file("f3.ini"));
}

TEST_F(DesktopTest, GraphsSaveAsPngSvgAndPdfAndReportAFailedWrite) {
    auto* graph = control<QCustomPlot>(w(), "GRAPHexposure");
    struct Case {
        const char* action;
        const char* file;
        std::function<bool(const QByteArray&)> valid;
    };
    const Case cases[] = {
        {"Save graph as PNG ...", "graph.png",
         [](const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }},
        {"Save graph as SVG ...", "graph.svg",
         [](const QByteArray& bytes) {
             QXmlStreamReader xml(bytes);
             bool svgRoot = false;
             int elements = 0;
             while (!xml.atEnd()) {
                 if (xml.readNext() != QXmlStreamReader::StartElement) continue;
                 if (elements++ == 0) svgRoot = xml.name() == QStringLiteral("svg");
             }
             return !xml.hasError() && svgRoot && elements > 10;
         }},
        {"Save graph as PDF ...", "graph.pdf",
         [](const QByteArray& bytes) {
             return bytes.startsWith("%PDF-") && bytes.right(16).contains("%%EOF");
         }},
    };
    for (const Case& c : cases) {
        QAction* action = nullptr;
        for (QAction* a : graph->actions())
            if (a->text() == QLatin1String(c.action)) action = a;
        ASSERT_NE(action, nullptr) << c.action;
        const std::string path = s_.dir.file(c.file);
        s_.dialogs.fileAnswers.push_back({2, path});
        action->trigger();
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        EXPECT_TRUE(c.valid(file.readAll())) << c.file;
        EXPECT_EQ(lastCommand().toStdString(), "SAVE GRAPH: Graph saved to " + path);
        EXPECT_EQ(
            s_.dialogs.fileRequests.back().defaultName,
            std::string("GRAPHexposure") + std::filesystem::path(c.file).extension().string());

        const std::string nowhere = s_.dir.file("no-such-folder/") + c.file;
        s_.dialogs.fileAnswers.push_back({2, nowhere});
        action->trigger();
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        EXPECT_EQ(lastCommand().toStdString(),
                  "SAVE GRAPH failed: Graph could not be saved to " + nowhere);
    }
}

class DesktopSensorTest : public DesktopTest {
  protected:
    void SetUp() override {
        s_.writeConfig(kNoSensorConfig);
        logPath_ = s_.dir.file("requests.log");
        sim_ = startLoggingSimulator(logPath_);
        ASSERT_TRUE(sim_) << "kavrel-sim did not start";
        start();
        connectOverTcp(s_, sim_->tcpPort());
        ASSERT_EQ(s_.state.tcpConnectResult, 1);
        guard_ = guardLoops(s_);
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    std::vector<int> ordersOnWire() const { return testing::loggedOrders(logPath_); }
    std::size_t count(int order) const {
        const std::vector<int> orders = ordersOnWire();
        return static_cast<std::size_t>(std::count(orders.begin(), orders.end(), order));
    }

    std::string logPath_;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    std::unique_ptr<WhenReady> guard_;
};

TEST_F(DesktopSensorTest, RunVideoAndStopKeysRunAndEndTheLoops) {
    struct Case {
        Qt::Key start;
        int order;
    };
    for (const Case c : {Case{Qt::Key_F5, ORDER_RUN_RESULT}, Case{Qt::Key_F6, ORDER_VIDEO_DATA}}) {
        const std::size_t before = count(c.order);
        const WhenReady stop([&] { return count(c.order) >= before + 3; },
                             [this] { QTest::keyClick(&w(), Qt::Key_F7); });
        QTest::keyClick(&w(), c.start);
        ASSERT_TRUE(waitFor([&] { return stop.done() && s_.state.loopState == kLoopIdle; }))
            << c.start;
        EXPECT_EQ(w().statusLine(), "Data-Transfer Stopped!");
        const std::size_t after = count(c.order);
        QTest::qWait(200);
        EXPECT_EQ(count(c.order), after) << "the loop went on after STOP";
    }
}

TEST_F(DesktopSensorTest, SendAndGetKeysTransferTheSet) {
    struct Case {
        Qt::Key key;
        int order;
    };
    for (const Case c : {Case{Qt::Key_F9, ORDER_SEND_RAM}, Case{Qt::Key_F10, ORDER_GET_RAM}}) {
        const std::size_t before = count(c.order);
        QTest::keyClick(&w(), c.key);
        // The set and its teach table: two orders.
        EXPECT_TRUE(waitFor([&] { return count(c.order) == before + 2; }, 3000)) << c.key;
        EXPECT_TRUE(lastCommand().startsWith(c.key == Qt::Key_F9 ? QStringLiteral("SEND")
                                                                 : QStringLiteral("GET")))
            << lastCommand().toStdString();
    }
}

TEST_F(DesktopSensorTest, CopyDataPutsTheVideoProfileOnTheClipboardAsCsv) {
    control<QTabWidget>(w(), "TABdisplay")->setCurrentIndex(2);
    const WhenReady stop([&] { return count(ORDER_VIDEO_DATA) >= 2; },
                         [this] { control<QPushButton>(w(), "BTNStop")->click(); });
    control<QPushButton>(w(), "BTNVideo")->click();
    ASSERT_TRUE(stop.done());
    auto* graph = control<QCustomPlot>(w(), "GRAPHVideo");
    ASSERT_GE(graph->graphCount(), 1);
    ASSERT_GT(graph->graph(0)->dataCount(), 100);
    QApplication::clipboard()->clear();
    QAction* copy = nullptr;
    for (QAction* a : graph->actions())
        if (a->text() == QStringLiteral("Copy data")) copy = a;
    ASSERT_NE(copy, nullptr);
    copy->trigger();

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QString::fromUtf8(data->data(QStringLiteral("text/csv"))), data->text());
    QStringList lines = data->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("series,x,y,x end,y end"));
    int point = 0;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 5) << line.toStdString();
        if (cells[0] != QStringLiteral("Graph 1")) continue;
        const auto expected = graph->graph(0)->data()->at(point);
        EXPECT_DOUBLE_EQ(cells[1].toDouble(), expected->key) << point;
        EXPECT_DOUBLE_EQ(cells[2].toDouble(), expected->value) << point;
        ++point;
    }
    EXPECT_EQ(point, graph->graph(0)->dataCount());
    EXPECT_EQ(lastCommand().toStdString(),
              "COPY DATA: GRAPHVideo: " + std::to_string(lines.size()) +
                  " lines on the clipboard as CSV");
}

TEST(GraphData, CursorsAndShapesAreListedWithTheirCoordinates) {
    QCustomPlot plot;
    plot.addGraph()->setData({1.0, 2.0}, {10.0, 20.5});
    auto* tracer = new QCPItemTracer(&plot);
    tracer->position->setCoords(3.0, 4.0);
    auto* line = new QCPItemStraightLine(&plot);
    line->point1->setCoords(7.0, 0.0);
    line->point2->setCoords(7.0, 1.0);
    auto* rect = new QCPItemRect(&plot);
    rect->topLeft->setCoords(1.0, 9.0);
    rect->bottomRight->setCoords(5.0, 2.0);
    auto* ellipse = new QCPItemEllipse(&plot);
    ellipse->topLeft->setCoords(0.5, 8.0);
    ellipse->bottomRight->setCoords(1.5, 6.0);
    auto* hidden = new QCPItemRect(&plot);
    hidden->setVisible(false);
    EXPECT_EQ(graphDataCsv(&plot).toStdString(),
              "series,x,y,x end,y end\r\n"
              "Graph 1,1,10,,\r\nGraph 1,2,20.5,,\r\n"
              "cursor 1,3,4,,\r\ncursor 2,7,,,\r\n"
              "rectangle 1,1,2,5,9\r\nellipse 1,0.5,6,1.5,8\r\n");
}

TEST_F(DesktopTest, AboutBoxNamesVersionRevisionLicenceAndLibraries) {
    QAction* about = nullptr;
    for (QAction* a : control<QMenu>(w(), "MENUmain")->actions())
        if (a->objectName() == QStringLiteral("ACTIONabout")) about = a;
    ASSERT_NE(about, nullptr);
    about->trigger();
    auto* box = control<QDialog>(w(), "DIALOGabout");
    EXPECT_TRUE(box->isVisible());
    const QString details = control<QLabel>(*box, "TEXTaboutDetails")->text();
    for (const QString& wanted :
         {QString::fromUtf8(kProgramVersionNumber), QStringLiteral("GPL-3.0-or-later"),
          QString::fromLatin1(qVersion()), QStringLiteral(QCUSTOMPLOT_VERSION_STR),
          QStringLiteral("libQCustomPlot")})
        EXPECT_TRUE(details.contains(wanted))
            << wanted.toStdString() << " in " << details.toStdString();
    const QString revision = QString::fromUtf8(kProgramRevision);
    EXPECT_TRUE(details.contains(revision.isEmpty() ? QStringLiteral("not known") : revision));
    control<QPushButton>(*box, "BTNaboutCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->text(), aboutText(aboutFacts()));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("GPL-3.0-or-later")));
    control<QPushButton>(*box, "BTNaboutClose")->click();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(DesktopTest, TheGuideButtonShowsTheGuideWithItsContentsLinksWorking) {
    control<QToolButton>(w(), "BTNguide")->click();
    auto* guide = control<QDialog>(w(), "DIALOGguide");
    ASSERT_TRUE(guide->isVisible());
    auto* text = control<QTextBrowser>(*guide, "TEXTguide");
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("KAVREL-Zezir user guide")))
        << shown.left(80).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("## "))) << "Markdown shown as text";
    // Every link of the contents reaches its heading.
    const QString markdown =
        QString::fromUtf8(s_.readFile(QFileInfo(control<QLabel>(*guide, "TEXTguideSource")->text())
                                          .absoluteFilePath()
                                          .toStdString()));
    static const QRegularExpression link(QStringLiteral("\\]\\(#([a-z0-9-]+)\\)"));
    int links = 0;
    for (auto m = link.globalMatch(markdown); m.hasNext();) {
        const QString anchor = m.next().captured(1);
        text->verticalScrollBar()->setValue(0);
        text->scrollToAnchor(anchor);
        EXPECT_GT(text->verticalScrollBar()->value(), 0) << anchor.toStdString();
        ++links;
    }
    EXPECT_GE(links, 16);
    EXPECT_EQ(headingAnchor(QStringLiteral("6. SET0, SET1, Send and Get")),
              QStringLiteral("6-set0-set1-send-and-get"));
}

TEST(GuideViewerLookup, TheGuideListsEveryCommandKey) {
    const GuideViewer guide(nullptr, userGuideCandidates(QCoreApplication::applicationDirPath()));
    ASSERT_FALSE(guide.guidePath().isEmpty());
    QFile file(guide.guidePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(file.readAll());
    for (const CommandKey& entry : kCommandKeys) {
        const QString row = QStringLiteral("| %1 | %2")
                                .arg(keyOf(entry.command).toString(QKeySequence::NativeText),
                                     QString::fromLatin1(entry.name));
        EXPECT_TRUE(markdown.contains(row)) << row.toStdString();
    }
}

TEST(GuideViewerLookup, FindsTheInstalledGuideOrSaysWhereItLooked) {
    testing::TempDir dir;
    const std::string docs = dir.path().string() + "/share/doc/kavrel-zezir";
    std::filesystem::create_directories(docs);
    std::filesystem::create_directories(dir.path().string() + "/bin");
    testing::writeBytes(docs + "/USER_GUIDE.md", "# Installed guide\n\nText.\n");
    const QString bin = QString::fromStdString(dir.path().string() + "/bin");
    const GuideViewer installed(nullptr, userGuideCandidates(bin));
    EXPECT_EQ(installed.guidePath().toStdString(),
              std::filesystem::canonical(docs + "/USER_GUIDE.md").string());
    EXPECT_TRUE(installed.findChild<QTextBrowser*>(QStringLiteral("TEXTguide"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("Installed guide")));

    const GuideViewer missing(nullptr, {QString::fromStdString(dir.file("nowhere.md"))});
    EXPECT_TRUE(missing.guidePath().isEmpty());
    const QString said =
        missing.findChild<QTextBrowser*>(QStringLiteral("TEXTguide"))->toPlainText();
    EXPECT_TRUE(said.contains(QStringLiteral("not found")));
    EXPECT_TRUE(said.contains(QString::fromStdString(dir.file("nowhere.md"))));
}

}  // namespace
}  // namespace kavrel::test
