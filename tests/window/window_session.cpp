#include "window_session.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <fstream>
#include <sstream>

#include "window/connection_page.h"
#include "window/start_up.h"
#include "window/widgets/control_values.h"

namespace kavrel::test {

void ScriptedDialogs::message(const std::string& title, const std::string& text) {
    messages.emplace_back(title, text);
}

bool ScriptedDialogs::confirm(const std::string&, const std::string& text) {
    confirmTexts.push_back(text);
    if (confirmAnswers.empty()) {
        ADD_FAILURE() << "unexpected confirm: " << text;
        return false;
    }
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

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
        return {};
    }
    const FileChoice answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

WindowSession::WindowSession() : configPath(dir.file("KAVREL-Zezir.ini")) {}

WindowSession::~WindowSession() {
    if (window_) close();
}

void WindowSession::start() {
    window_ = StartUp(state, dialogs, {dir.path(), configPath, dir.path(), startTcpPort});
}

void WindowSession::close() {
    window_->close();
    ShutDown(*window_);
    window_.reset();
}

void WindowSession::writeConfig(const std::string& text) const {
    std::ofstream(configPath, std::ios::binary) << text;
}

std::string WindowSession::readFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<sim::testing::SimProcess> startSimulator(const std::string& ptyPath,
                                                         const std::string& tcpPort) {
    std::vector<std::string> args{"--tcp", tcpPort};
    if (!ptyPath.empty()) {
        args.emplace_back("--pty");
        args.push_back(ptyPath);
    }
    auto sim = std::make_unique<sim::testing::SimProcess>(args);
    return sim->ready() ? std::move(sim) : nullptr;
}

void connectOverTcp(WindowSession& session, int port) {
    MainWindow& w = session.window();
    setRingValue(control<QComboBox>(w, "DROPComType"), 1);
    w.connectionPage().CC_DROPComType(Event::Commit);
    control<QComboBox>(w, "STRINGipAddress")->setEditText(QStringLiteral("127.0.0.1"));
    control<QLineEdit>(w, "StringPortNumber")->setText(QString::number(port));
    control<QPushButton>(w, "CBTNTryToConnect")->click();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

std::vector<LoggedRequest> loggedRequests(const std::string& logPath) {
    std::ifstream log(logPath);
    std::vector<LoggedRequest> requests;
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream text(line);
        std::array<std::string, 4> bytes;
        if (!(text >> bytes[0] >> bytes[1])) continue;
        LoggedRequest request{std::stoi(bytes[1], nullptr, 16), 0};
        // The argument follows the order, low byte first.
        if (text >> bytes[2] >> bytes[3]) {
            const int low = std::stoi(bytes[2], nullptr, 16);
            const int high = std::stoi(bytes[3], nullptr, 16);
            request.argument = low | high << 8;
        }
        requests.push_back(request);
    }
    return requests;
}

std::vector<int> loggedOrders(const std::string& logPath) {
    std::vector<int> orders;
    for (const LoggedRequest& request : loggedRequests(logPath)) orders.push_back(request.order);
    return orders;
}

}  // namespace kavrel::test
