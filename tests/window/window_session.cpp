/*
 * Runs the main window for tests, with scripted dialogs in place of real ones, and gives them
 * helpers to edit cells, read texts and reach a simulator. A session starts the window with its
 * own directory, state and dialogs; at the end the window is closed, then shut down, then
 * destroyed, in that order. Dialog calls are recorded and, where they need an answer, take it from
 * a queue that the test fills beforehand. The fixtures near the end add a simulator that logs to a
 * file and a time limit for running loops.
 */
#include "window_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "window/acquisition/acquisition_commands.h"
#include "window/panel/unsent_edit_marks.h"
#include "window/start_up.h"

namespace kavrel::test {

void ScriptedDialogs::message(const std::string& title, const std::string& text) {
    messages.emplace_back(title, text);
    // Runs before the call returns, so a test can act as if the message were still open.
    if (whileMessageShows) whileMessageShows();
}

// Row and column count from 1, while the grid's items count from 0. The text goes through a real
// cell editor and is committed with Return, so the window reacts as it does to typing.
void typeIntoTeachCell(QWidget& window, int row, int column, const QString& text) {
    auto* grid = control<QTableWidget>(window, "TABLEteach");
    QTableWidgetItem* item = grid->item(row - 1, column - 1);
    grid->setCurrentItem(item);
    grid->editItem(item);
    QCoreApplication::processEvents();
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    ASSERT_NE(editor, nullptr) << "no editor for cell " << row << "," << column;
    editor->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The delegate's commit is queued, so the cell is up to date only after this.
    QCoreApplication::processEvents();
}

bool ScriptedDialogs::confirm(const std::string&, const std::string& text) {
    confirmTexts.push_back(text);
    // Runs before the queue is looked at, so the hook may itself push the answer.
    if (whileConfirmShows) whileConfirmShows();
    if (confirmAnswers.empty()) {
        ADD_FAILURE() << "unexpected confirm: " << text;
        return false;
    }
    // Copied before pop_front, which destroys the element that front() refers to.
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

// An empty result can be a scripted answer; with an empty queue it comes together with a test
// failure. The length limit is recorded but not applied to the answer.
std::optional<std::string> ScriptedDialogs::prompt(const std::string& title,
                                                   const std::string& text, int maxLength) {
    prompts.push_back({title, text, maxLength});
    if (promptAnswers.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << text;
        return std::nullopt;
    }
    const std::optional<std::string> answer = promptAnswers.front();
    promptAnswers.pop_front();
    return answer;
}

FileChoice ScriptedDialogs::selectFile(const FileRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title;
        // An unscripted call gets a default choice after the failure is recorded, so the test goes
        // on instead of waiting for a user.
        return {};
    }
    const FileChoice answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// configPath is computed from dir, so dir has to be declared before it in the class.
WindowSession::WindowSession() : configPath(testing::configPathIn(dir)) {}

WindowSession::~WindowSession() {
    // Nothing is left to do if the session was never started or close() has already run.
    if (!window_) return;
    // The end of a test is no user's close: whatever a test left unsent is not asked about.
    window_->closeAtOnce();
    ShutDown(*window_);
    window_.reset();
}

void WindowSession::start() {
    window_ = testing::startWindowIn(dir, state, dialogs, startTcpPort);
}

// Takes the window's ordinary close, where the destructor uses closeAtOnce(). It needs a started
// window, as window_ is used without a check. The reset afterwards keeps the destructor from
// shutting down a second time.
void WindowSession::close() {
    window_->close();
    ShutDown(*window_);
    window_.reset();
}

void WindowSession::writeConfig(std::string_view text) const {
    testing::writeBytes(configPath, text);
}

std::string WindowSession::readFile(const std::string& path) const {
    return testing::readBytes(path);
}

QString connectionLog(QWidget& window) {
    return control<QPlainTextEdit>(window, "TEXTBOXconnectionLog")->toPlainText();
}

// Gives one line per entry without its time, so that the result does not depend on the clock:
// "12:34:56 open" becomes "open" and a line break. An empty list gives an empty text.
QString linkEvents(QWidget& window) {
    const QListWidget* list = control<QListWidget>(window, "LISTlinkEvents");
    QString text;
    for (int i = 0; i < list->count(); ++i) {
        // Each entry starts with its time, "HH:mm:ss ".
        text += list->item(i)->text().mid(9) + QLatin1Char('\n');
    }
    return text;
}

QString lastCommandLine(QWidget& window) {
    return control<QLineEdit>(window, "STRINGlastCommand")->text();
}

// The 60 seconds begin with this call, when the timer is captured. On expiry the test is failed
// and the loop is stopped, so that it does not hang. The session is held by reference and must
// outlive the returned object.
std::unique_ptr<WhenReady> guardLoops(WindowSession& session) {
    constexpr int kGuardMs = 60000;
    return std::make_unique<WhenReady>([t = QDeadlineTimer(kGuardMs)] { return t.hasExpired(); },
                                       [&session] {
                                           ADD_FAILURE()
                                               << "loop still running after the guard time";
                                           session.window().acquisition().reconnect().cancel();
                                           session.state.loopState = kLoopIdle;
                                       });
}

QColor unsentEditShade() {
    return QColor::fromRgb(kUnsentEditShade);
}

// An empty ptyPath leaves out the pseudo-terminal. The result is null if the simulator is not
// ready, so callers have to check it before use.
std::unique_ptr<sim::testing::SimProcess> startSimulator(const std::string& ptyPath,
                                                         const std::string& tcpPort) {
    std::vector<std::string> args{"--tcp", tcpPort};
    if (!ptyPath.empty()) {
        args.emplace_back("--pty");
        args.push_back(ptyPath);
    }
    auto sim = std::make_unique<sim::testing::SimProcess>(args);
    // The move is written out because a conditional expression does not move a local by itself,
    // and a unique_ptr cannot be copied.
    return sim->ready() ? std::move(sim) : nullptr;
}

std::unique_ptr<sim::testing::SimProcess> startLoggingSimulator(
    const std::string& logPath, const std::vector<std::string>& options) {
    // Port 0 asks the system for a free port; tests learn the real one from tcpPort().
    std::vector<std::string> args{"--tcp", "0"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--log", logPath});
    auto sim = std::make_unique<sim::testing::SimProcess>(args);
    return sim->ready() ? std::move(sim) : nullptr;
}

void connectOverTcp(WindowSession& session, int port) {
    testing::connectOverTcp(session.window(), port);
}

void LoggingSensorTest::SetUp() {
    s_.writeConfig(kNoSensorConfig);
    logPath_ = s_.dir.file("requests.log");
    sim_ = startLoggingSimulator(logPath_);
    ASSERT_TRUE(sim_) << "kavrel-sim did not start";
    s_.start();
    connectOverTcp(s_, sim_->tcpPort());
    ASSERT_EQ(s_.state.tcpConnectResult, 1);
}

void LoggingSensorLoopTest::SetUp() {
    LoggingSensorTest::SetUp();
    // An ASSERT_ that fails in the base SetUp leaves only that function. Without this check the
    // code below would go on, perhaps with no window.
    if (HasFatalFailure()) return;
    // Connected after the link is up, so the texts of connecting are not collected. textChanged
    // fires on a change only, so the same text set twice in a row is collected once.
    QObject::connect(control<QLineEdit>(w(), "STRINGstatus"), &QLineEdit::textChanged,
                     [this](const QString& text) { statuses_.push_back(text); });
    guard_ = guardLoops(s_);
}

// Counts the collected status texts that isLineOk accepts, so the number grows as a loop runs.
int LoggingSensorLoopTest::cycles() const {
    return static_cast<int>(std::count_if(statuses_.begin(), statuses_.end(), isLineOk));
}

// Appends a section that maps the test's COM number to the given path, with CRLF line ends. For
// "/dev/pts/3" the value after the equals sign is that path in quotes.
std::string configMappingComPortTo(const std::string& pty) {
    return std::string(kNoSensorConfig) + "[SERIAL DEVICES]\r\nCOM" +
           std::to_string(kPseudoTerminalComPort) + " = \"" + pty + "\"\r\n";
}

// Selects the same COM number that configMappingComPortTo writes, so the session must have been
// started with such a config.
void connectOverPseudoTerminal(WindowSession& session) {
    control<QSpinBox>(session.window(), "NUMrs232comport")->setValue(kPseudoTerminalComPort);
    control<QPushButton>(session.window(), "CBTNTryToConnect")->click();
}

}  // namespace kavrel::test
