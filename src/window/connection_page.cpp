#include "window/connection_page.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <utility>

#include "core/files/address_list.h"
#include "core/protocol/baud_rates.h"
#include "core/protocol/link_in_use.h"
#include "link/baud_rate_change.h"
#include "link/identification.h"
#include "link/link.h"
#include "link/serial_port_list.h"
#include "window/acquisition/acquisition_commands.h"
#include "window/files/configuration_flow.h"
#include "window/files/hardware_info_flow.h"
#include "window/main_window.h"
#include "window/sensor_commands.h"
#include "window/start_up.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

constexpr int kHelpGap = 10;
constexpr int kStatisticsRefreshMs = 500;
constexpr const char* kTraceFileName = "KAVREL-Zezir-wire-trace.txt";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ConnectionPage::ConnectionPage(MainWindow& window)
    : window_(window), serialPortSource_([] { return listSerialPorts(); }) {}

void ConnectionPage::bind() {
    auto& page = window_.connection;
    fillRing(page.DROPComType, {{"RS-232", 0}, {"TCP/IP", 1}});
    bindRing(page.DROPComType, [this](Event e) { CC_DROPComType(e); });
    bindNumeric(page.NUMrs232comport, [this](Event e) { CC_NUMrs232comport(e); });
    bindRing(page.DROPBaudRate, [this](Event e) { CC_DROPBaudRate(e); });
    bindEditableCombo(page.STRINGipAddress, [this](Event e) { CC_STRINGipAddress(e); });
    bindText(page.StringPortNumber, [this](Event e) { CBF_StringPortNumber(e); });
    bindButton(page.CBTNTryToConnect, [this](Event e) { CC_CBTNTryToConnect(e); });
    bindButton(page.CBTNDisconnect, [this](Event e) { CC_CBTNDisconnect(e); });
    bindButton(page.CBTNAcceptComSetting, [this](Event e) { CC_CBTNAcceptComSetting(e); });
    bindButton(page.CBTNGenerateHardwareInfo, [this](Event e) { CC_CBTNGenerateHardwareInfo(e); });
    bindButton(page.CBTNChangeBaudRate, [this](Event e) { CC_CBTNChangeBaudRate(e); });
    QObject::connect(page.CHECKverifyWrites, &QCheckBox::toggled,
                     [this](bool on) { window_.state().verifyWrites = on; });
    for (auto lost : {&Link::tcpDisconnected, &Link::serialDeviceLost})
        QObject::connect(&window_.link(), lost, window_.ui.TABmain, [this] { showLinkStatistics(); });
    QObject::connect(page.CHECKreconnect, &QCheckBox::toggled,
                     [this](bool on) { window_.acquisition().reconnect().setEnabled(on); });
    QObject::connect(page.CHECKwireTrace, &QCheckBox::toggled,
                     [this](bool on) { switchWireTrace(on); });
    bindButton(page.CBTNtraceFile, [this](Event e) { CC_CBTNtraceFile(e); });
    QObject::connect(page.DROPserialDevices, &QComboBox::activated,
                     [this](int index) { mapChosenDevice(index); });
    statisticsRefresh_ = new QTimer(window_.ui.TABmain);
    statisticsRefresh_->setInterval(kStatisticsRefreshMs);
    statisticsRefresh_->callOnTimeout([this] { showLinkStatistics(); });
    QObject::connect(window_.ui.TABmain, &QTabWidget::currentChanged, [this](int index) {
        if (index == static_cast<int>(MainPage::Connection)) {
            showLinkStatistics();
            // Adapters come and go: the list is the system's as the page comes to the front.
            showSerialDevices();
            statisticsRefresh_->start();
        } else {
            statisticsRefresh_->stop();
        }
    });
    QPalette colours = page.STRINGipAddress->palette();
    colours.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    page.STRINGipAddress->setPalette(colours);
}

void ConnectionPage::applyLinkKindVisibility(LinkKind kind) {
    const bool serial = kind == LinkKind::Rs232;
    auto& page = window_.connection;
    auto& ui = window_.ui;
    for (QWidget* w :
         {static_cast<QWidget*>(page.DROPBaudRate), static_cast<QWidget*>(page.LABELbaudRate),
          static_cast<QWidget*>(page.NUMrs232comport), static_cast<QWidget*>(page.LABELcomPort),
          static_cast<QWidget*>(page.TEXTcomDevice), static_cast<QWidget*>(page.DROPserialDevices),
          static_cast<QWidget*>(page.CBTNChangeBaudRate),
          static_cast<QWidget*>(ui.NUMcomPortIndicator),
          static_cast<QWidget*>(ui.LABELcomPortIndicator)})
        w->setVisible(serial);
    for (QWidget* w :
         {static_cast<QWidget*>(page.STRINGipAddress), static_cast<QWidget*>(page.LABELipAddress),
          static_cast<QWidget*>(page.StringPortNumber), static_cast<QWidget*>(page.LABELportNumber),
          static_cast<QWidget*>(ui.STRINGipAddressIndicator)})
        w->setVisible(!serial);
}

void ConnectionPage::showSettings() {
    const AppState& s = window_.state();
    auto& page = window_.connection;
    setRingValue(page.DROPComType, static_cast<int>(s.linkKind));
    setNumber(page.NUMrs232comport, s.comPort);
    setRingValue(page.DROPBaudRate, s.baudIndex);
    page.STRINGipAddress->setEditText(qs(s.ipAddress));
    page.StringPortNumber->setText(qs(s.portNumberText));
    page.CHECKverifyWrites->setChecked(s.verifyWrites);
    page.CHECKreconnect->setChecked(window_.acquisition().reconnect().enabled());
    showComDevice();
    showSerialDevices();
}

void ConnectionPage::setSerialPortSource(std::function<std::vector<SerialPortEntry>()> source) {
    serialPortSource_ = std::move(source);
    showSerialDevices();
}

void ConnectionPage::showSerialDevices() {
    QComboBox* combo = window_.connection.DROPserialDevices;
    serialPorts_ = serialPortSource_();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(serialPorts_.empty() ? QStringLiteral("no devices")
                                        : QStringLiteral("devices ..."));
    for (const SerialPortEntry& entry : serialPorts_) {
        const QString described = qs(describeSerialPort(entry));
        combo->addItem(described);
        combo->setItemData(combo->count() - 1, described, Qt::ToolTipRole);
    }
    // The list shows each device in full; the closed box keeps the page's width.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
}

void ConnectionPage::mapChosenDevice(int index) {
    if (index < 1 || index > static_cast<int>(serialPorts_.size())) return;
    const SerialPortEntry& entry = serialPorts_[static_cast<std::size_t>(index - 1)];
    const int port = window_.connection.NUMrs232comport->value();
    SerialDeviceMap map = window_.link().serialDeviceMap();
    mapComPort(map, port, entry);
    window_.link().setSerialDeviceMap(std::move(map));
    showComDevice();
    window_.appendConnectionLog("COM" + std::to_string(port) + " is " +
                                mappedDevicePath(entry) + " (" + entry.device + ")\n");
    writeConfiguration(window_.configurationParts());
}

std::string ConnectionPage::traceFilePath() const {
    if (!chosenTracePath_.empty()) return chosenTracePath_;
    return (std::filesystem::path(window_.state().configPath).parent_path() / kTraceFileName)
        .string();
}

void ConnectionPage::switchWireTrace(bool on) {
    Link& link = window_.link();
    if (!on) {
        if (!link.tracing()) return;
        link.stopTrace();
        window_.appendConnectionLog("Wire trace ended: " + traceFilePath() + "\n");
        return;
    }
    const std::string path = traceFilePath();
    if (!link.startTrace(path)) {
        window_.appendConnectionLog("Wire trace cannot be written: " + path + "\n");
        const QSignalBlocker blocker(window_.connection.CHECKwireTrace);
        window_.connection.CHECKwireTrace->setChecked(false);
        return;
    }
    window_.appendConnectionLog(
        "Wire trace to " + path +
        (chosenTracePath_.empty() ? " (beside the configuration file)\n" : " (chosen file)\n"));
}

void ConnectionPage::CC_CBTNtraceFile(Event event) {
    if (event == Event::Commit) chooseTraceFile();
}

void ConnectionPage::chooseTraceFile() {
    const std::string current = traceFilePath();
    const FileChoice choice = window_.dialogs().selectFile(
        {std::filesystem::path(current).parent_path().string(), kTraceFileName, "*.txt",
         "Wire trace file", true, false});
    if (choice.result < 1) return;
    const bool tracing = window_.link().tracing();
    if (tracing) switchWireTrace(false);
    chosenTracePath_ = choice.path;
    if (tracing)
        switchWireTrace(true);
    else
        window_.appendConnectionLog("Wire trace file: " + chosenTracePath_ + "\n");
}

void ConnectionPage::readSettings() {
    AppState& s = window_.state();
    auto& page = window_.connection;
    s.linkKind = ringValue(page.DROPComType) == 0 ? LinkKind::Rs232 : LinkKind::Tcp;
    s.comPort = static_cast<std::uint16_t>(page.NUMrs232comport->value());
    s.baudIndex = static_cast<std::uint16_t>(ringValue(page.DROPBaudRate));
    s.ipAddress = page.STRINGipAddress->currentText().toStdString();
    s.portNumberText = page.StringPortNumber->text().toStdString();
}

std::vector<std::string> ConnectionPage::addressList() const {
    std::vector<std::string> list;
    const QComboBox* combo = window_.connection.STRINGipAddress;
    for (int i = 0; i < combo->count(); ++i) list.push_back(combo->itemText(i).toStdString());
    return list;
}

void ConnectionPage::setAddressList(const std::vector<std::string>& list) {
    QComboBox* combo = window_.connection.STRINGipAddress;
    const QString typed = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& entry : list) combo->addItem(qs(entry));
    combo->setEditText(typed);
}

void ConnectionPage::showLinkStatistics() {
    const AppState& s = window_.state();
    const bool open = s.comOpenResult == 1 || s.tcpConnectResult == 1;
    window_.connection.TEXTlinkStatistics->setText(
        QStringLiteral("LINK STATISTICS: ") +
        (open ? qs(linkStatisticsCounts(window_.link().statistics())) : QStringLiteral("no link")));
    const Link& link = window_.link();
    const QString inUse = qs(linkInUseText(s.linkKind, link.tcpPeer(), s.comPort,
                                           link.openDevicePath(), baudRateOf(s.baudIndex, 115200)));
    window_.connection.TEXTlinkInUse->setText(inUse);
    window_.ui.STRINGipAddressIndicator->setToolTip(inUse);
}

void ConnectionPage::showComDevice() {
    const auto& page = window_.connection;
    const std::string device =
        serialDeviceName(page.NUMrs232comport->value(), window_.link().serialDeviceMap());
    page.TEXTcomDevice->setText(qs(device));
}

void ConnectionPage::dimAccept() {
    window_.connection.CBTNAcceptComSetting->setEnabled(false);
}

void ConnectionPage::CC_DROPComType(Event event) {
    auto* ring = window_.connection.DROPComType;
    if (event == Event::Commit) {
        const LinkKind kind = ringValue(ring) == 0 ? LinkKind::Rs232 : LinkKind::Tcp;
        applyLinkKindVisibility(kind);
        window_.state().linkKind = kind;
    } else if (event == Event::RightClick) {
        window_.showHelpBeside(
            ring, 0, kHelpGap,
            "COMUNICATION TYPE:\nSelect the type of the data-transfer:\nRS-232: "
            "3-wire serial RS-232 interface. \nTCP/IP: data transfer via network "
            "protocol.");
    }
}

void ConnectionPage::CC_NUMrs232comport(Event event) {
    auto* numeric = window_.connection.NUMrs232comport;
    if (event == Event::ValChanged) {
        showComDevice();
    } else if (event == Event::RightClick) {
        window_.showHelpBeside(numeric, 0, kHelpGap,
                               "SELECT-COM-PORT [1..256]:\nNumerical input to select a valid port\n"
                               "number for the RS232 COM port.\nValid COM: 1 ... 256");
    }
}

void ConnectionPage::CC_DROPBaudRate(Event event) {
    if (event == Event::RightClick)
        window_.showHelpBeside(window_.connection.DROPBaudRate, 0, kHelpGap,
                               "BAUDRATE:\nDrop-Down-List to set the baudrate \nof the RS-232 "
                               "serial interface.");
}

void ConnectionPage::CC_STRINGipAddress(Event event) {
    if (event != Event::Commit) return;
    dimAccept();
    const std::string address = window_.connection.STRINGipAddress->currentText().toStdString();
    window_.state().ipAddress = address;
    std::vector<std::string> list = addressList();
    enterAddress(list, address);
    setAddressList(list);
}

void ConnectionPage::CBF_StringPortNumber(Event event) {
    if (event == Event::Commit) dimAccept();
}

bool ConnectionPage::stopLoop() {
    AppState& s = window_.state();
    window_.acquisition().reconnect().cancel();
    const bool running = s.loopState == kLoopRunning;
    s.loopState = kLoopIdle;
    return running;
}

bool ConnectionPage::waitForStoppedLoop(void (ConnectionPage::*command)(Event)) {
    const bool stopped = std::exchange(pressStoppedLoop_, false);
    if (!stopped || !window_.link().exchangeInProgress()) return false;
    window_.sensorCommands().whenLinkFree([this, command] { (this->*command)(Event::Commit); });
    return true;
}

void ConnectionPage::CC_CBTNTryToConnect(Event event) {
    AppState& s = window_.state();
    Link& link = window_.link();
    if (event == Event::LeftClick) {
        pressStoppedLoop_ = stopLoop();
        window_.setMessageColour(Qt::black);
        return;
    }
    if (event == Event::RightClick) {
        window_.showHelpBeside(
            window_.connection.CBTNTryToConnect, 0, kHelpGap,
            "CONNECT BUTTON:\nOutput a serial data-frame to sensor and\nwaiting for "
            "an echo! The data-frame is sent\nwith the preset baudrate and rs232port "
            "port number.");
        return;
    }
    if (event != Event::Commit || waitForStoppedLoop(&ConnectionPage::CC_CBTNTryToConnect) ||
        window_.sensorCommands().refuseWhileExchangeWaits())
        return;
    s.loopState = kLoopIdle;
    window_.acquisition().reconnect().cancel();
    if (s.comOpenResult > 0) link.CloseComPort();
    if (s.tcpConnectResult > 0) link.DisconnectTcp();
    window_.showStatus("TRY TO CONNECT! ...");
    window_.appendConnectionLog("TRY TO CONNECT! ...\n");
    readSettings();
    s.tcpPort = portFromText(s.portNumberText);
    QCoreApplication::processEvents();

    const BusyScope busy(window_);
    int opened = 0;
    if (s.linkKind == LinkKind::Rs232) {
        applyLinkKindVisibility(LinkKind::Rs232);
        s.comOpenResult = link.OpenComPort(s.comPort, s.baudIndex);
        link.FlushComQueues();
        opened = s.comOpenResult;
    } else {
        applyLinkKindVisibility(LinkKind::Tcp);
        s.tcpConnectResult = link.ConnectTcp();
        opened = s.tcpConnectResult;
    }
    if (opened != 1) {
        dimAccept();
        showLinkStatistics();
        return;
    }
    if (IdentifySensor(link) == 1) {
        window_.enableSensorCommands(true);
        InitUserInterface(window_);
    }
    showLinkStatistics();
}

void ConnectionPage::CC_CBTNDisconnect(Event event) {
    AppState& s = window_.state();
    Link& link = window_.link();
    if (event == Event::LeftClick) {
        window_.showStatus("DISCONNECTION ...");
        pressStoppedLoop_ = stopLoop();
        return;
    }
    if (event == Event::RightClick) {
        window_.showHelpBeside(window_.connection.CBTNDisconnect, 0, kHelpGap,
                               "DISCONNECT:\nCloses the RS232 or TCP port to the sensor.");
        return;
    }
    if (event != Event::Commit || waitForStoppedLoop(&ConnectionPage::CC_CBTNDisconnect) ||
        window_.sensorCommands().refuseWhileExchangeWaits())
        return;
    s.loopState = kLoopIdle;
    window_.acquisition().reconnect().cancel();
    if (s.linkKind == LinkKind::Rs232) {
        if (s.comOpenResult > 0) {
            link.FlushComQueues();
            link.CloseComPort();
        }
    } else if (s.tcpConnectResult > 0) {
        link.DisconnectTcp();
    }
    window_.showStatus("SENSOR DISCONNECTED!");
    window_.appendConnectionLog("SENSOR DISCONNECTED!\n");
    window_.enableSensorCommands(false);
    showLinkStatistics();
}

void ConnectionPage::CC_CBTNAcceptComSetting(Event event) {
    AppState& s = window_.state();
    if (event == Event::LeftClick) {
        s.loopState = kLoopIdle;
        return;
    }
    if (event != Event::Commit) return;
    readSettings();
    writeConfiguration(window_.configurationParts());
    window_.showMainPage(MainPage::Pa1);
    window_.ui.TABdisplay->setCurrentIndex(0);
}

void ConnectionPage::CC_CBTNGenerateHardwareInfo(Event event) {
    if (event == Event::LeftClick) {
        window_.state().loopState = kLoopIdle;
    } else if (event == Event::RightClick) {
        window_.showHelpBeside(
            window_.connection.CBTNGenerateHardwareInfo, 0, kHelpGap,
            "GENERATE HARDWARE INFO:\nGenerate a hardware-specific \ninfo-file of "
            "sensor settings.");
    } else if (event == Event::Commit && !window_.sensorCommands().refuseWhileExchangeWaits()) {
        const BusyScope busy(window_);
        WriteHardwareInfoFile(window_.state(), window_.link(), window_.dialogs(),
                              window_.fileFolders(), window_);
    }
}

void ConnectionPage::CC_CBTNChangeBaudRate(Event event) {
    AppState& s = window_.state();
    if (event == Event::LeftClick) {
        s.loopState = kLoopIdle;
        window_.showStatus("Try to change baudrate...");
        window_.appendConnectionLog("Try to change baudrate...\n");
        return;
    }
    if (event != Event::Commit || window_.sensorCommands().refuseWhileExchangeWaits()) return;
    s.baudIndex = static_cast<std::uint16_t>(ringValue(window_.connection.DROPBaudRate));
    s.comPort = static_cast<std::uint16_t>(window_.connection.NUMrs232comport->value());
    const BusyScope busy(window_);
    ChangeBaudRate(window_.link(), s.comPort, s.baudIndex);
}

}  // namespace kavrel
