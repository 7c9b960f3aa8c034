/*
 * Starts the main window for a test with its project, configuration, twiddle and state paths under
 * one temporary directory, and connects it over TCP through its own widgets. The configuration has
 * to be written before the window starts, and both steps take its path from configPathIn().
 */
#include "support/window_start.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "support/no_sensor_config.h"

namespace kavrel::testing {

std::string configPathIn(const TempDir& dir) {
    return dir.file(kConfigFileName);
}

std::unique_ptr<MainWindow> startWindowIn(const TempDir& dir, AppState& state, Dialogs& dialogs,
                                          std::int32_t tcpPort) {
    const std::string directory = dir.path().string();
    // Apart from the configuration's folder, so a test tells the two places apart.
    const std::string stateDir = dir.file("state");
    std::filesystem::create_directories(stateDir);
    return StartUp(state, dialogs,
                   {.projectDir = directory,
                    .configPath = configPathIn(dir),
                    .twiddleDir = directory,
                    .tcpPort = tcpPort,
                    .stateDir = stateDir});
}

std::unique_ptr<MainWindow> startWindowWithoutSensor(const TempDir& dir, AppState& state,
                                                     Dialogs& dialogs) {
    writeBytes(configPathIn(dir), kNoSensorConfig);
    return startWindowIn(dir, state, dialogs);
}

bool connectOverTcp(MainWindow& window, int port) {
    auto* linkKind = window.findChild<QComboBox*>(QStringLiteral("DROPComType"));
    auto* address = window.findChild<QComboBox*>(QStringLiteral("STRINGipAddress"));
    auto* portText = window.findChild<QLineEdit*>(QStringLiteral("StringPortNumber"));
    auto* tryToConnect = window.findChild<QAbstractButton*>(QStringLiteral("CBTNTryToConnect"));
    if (!linkKind || !address || !portText || !tryToConnect) return false;
    // The entry is found by its item data, not by its position, so the order of the list does not
    // matter.
    const int tcp = linkKind->findData(1);
    if (tcp < 0) return false;
    linkKind->setCurrentIndex(tcp);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so it
    // is emitted by hand.
    emit linkKind->activated(tcp);
    address->setEditText(QStringLiteral("127.0.0.1"));
    portText->setText(QString::number(port));
    tryToConnect->click();
    // Nothing waits here: the result counts only if the attempt was over when click() returned.
    return window.state().tcpConnectResult == 1;
}

}  // namespace kavrel::testing
