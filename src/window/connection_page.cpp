/*
 * Drives the connection page: its widgets' events open, close and identify the link, change the
 * baud rate, map COM numbers to devices and switch the wire trace. Settings travel from AppState
 * to the widgets in showSettings and back in readSettings, which the connect and accept commands
 * call before they use them. A command button works in two steps: the press (LeftClick) ends a
 * running measuring loop, and the Commit does the work, put off until the link is free if the
 * stopped loop still has an exchange under way. bind has to run before any widget has an effect.
 */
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
#include "ui_page_connection.h"
#include "window/acquisition/loop_reconnect.h"
#include "window/busy_scope.h"
#include "window/help_placement.h"
#include "window/link_view.h"
#include "window/page_switcher.h"
#include "window/sensor_commands.h"
#include "window/status_line.h"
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

// Stores references only, so everything passed in except `steps` has to outlive the page. The
// widgets are not touched here; bind connects them. Serial ports come from the system until
// setSerialPortSource puts another source in place.
ConnectionPage::ConnectionPage(Ui::PageConnection& page, const ConnectionIndicators& indicators,
                               AppState& state, Link& link, SensorCommands& commands,
                               Dialogs& dialogs, StatusLine& status, PageSwitcher& pages,
                               HelpPlacement& help, LinkView& linkView, LoopReconnect& reconnect,
                               ConnectionPageSteps steps)
    : page_(page),
      indicators_(indicators),
      state_(state),
      link_(link),
      commands_(commands),
      dialogs_(dialogs),
      status_(status),
      pages_(pages),
      help_(help),
      linkView_(linkView),
      reconnect_(reconnect),
      steps_(std::move(steps)),
      serialPortSource_([] { return listSerialPorts(); }) {}

void ConnectionPage::bind() {
    auto& page = page_;
    // The entry values have to agree with LinkKind's numbers: showSettings selects the entry by
    // the enum's number, and readSettings takes 0 as RS-232 and anything else as TCP/IP.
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
                     [this](bool on) { state_.verifyWrites = on; });
    // The tab widget is the context object, so this connection ends with it. A lost link is shown
    // at once, without waiting for the refresh timer, which stands still while another page is in
    // front.
    QObject::connect(&link_, &Link::lineEvent, indicators_.mainTabs,
                     [this](const LineEvent& event) {
                         if (event.kind == LineEvent::Kind::Lost) showLinkStatistics();
                     });
    QObject::connect(page.CHECKreconnect, &QCheckBox::toggled,
                     [this](bool on) { reconnect_.setEnabled(on); });
    QObject::connect(page.CHECKwireTrace, &QCheckBox::toggled,
                     [this](bool on) { switchWireTrace(on); });
    bindButton(page.CBTNtraceFile, [this](Event e) { CC_CBTNtraceFile(e); });
    QObject::connect(page.DROPserialDevices, &QComboBox::activated,
                     [this](int index) { mapChosenDevice(index); });
    // Owned by the tab widget, which deletes it as its child. It ticks twice a second, started and
    // stopped by the page changes below.
    statisticsRefresh_ = new QTimer(indicators_.mainTabs);
    statisticsRefresh_->setInterval(kStatisticsRefreshMs);
    statisticsRefresh_->callOnTimeout([this] { showLinkStatistics(); });
    QObject::connect(indicators_.mainTabs, &QTabWidget::currentChanged, [this](int index) {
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

// Shows one group of widgets and hides the other, on this page and among the indicators outside
// it. It changes neither state_.linkKind nor the link; callers see to those themselves.
void ConnectionPage::applyLinkKindVisibility(LinkKind kind) {
    const bool serial = kind == LinkKind::Rs232;
    auto& page = page_;
    for (QWidget* w :
         {static_cast<QWidget*>(page.DROPBaudRate), static_cast<QWidget*>(page.LABELbaudRate),
          static_cast<QWidget*>(page.NUMrs232comport), static_cast<QWidget*>(page.LABELcomPort),
          static_cast<QWidget*>(page.TEXTcomDevice), static_cast<QWidget*>(page.DROPserialDevices),
          static_cast<QWidget*>(page.CBTNChangeBaudRate), indicators_.comPort,
          indicators_.comPortLabel})
        w->setVisible(serial);
    for (QWidget* w :
         {static_cast<QWidget*>(page.STRINGipAddress), static_cast<QWidget*>(page.LABELipAddress),
          static_cast<QWidget*>(page.StringPortNumber), static_cast<QWidget*>(page.LABELportNumber),
          indicators_.ipAddress})
        w->setVisible(!serial);
}

// The counterpart of readSettings: copies the state into the widgets, the check boxes included. A
// box that changes here emits toggled, which merely writes the same value back. The device name
// comes after the COM number because showComDevice reads it from that widget.
void ConnectionPage::showSettings() {
    const AppState& s = state_;
    auto& page = page_;
    setRingValue(page.DROPComType, static_cast<int>(s.linkKind));
    setNumber(page.NUMrs232comport, s.comPort);
    setRingValue(page.DROPBaudRate, s.baudIndex);
    page.STRINGipAddress->setEditText(qs(s.ipAddress));
    page.StringPortNumber->setText(qs(s.portNumberText));
    page.CHECKverifyWrites->setChecked(s.verifyWrites);
    page.CHECKreconnect->setChecked(reconnect_.enabled());
    showComDevice();
    showSerialDevices();
}

void ConnectionPage::setSerialPortSource(std::function<std::vector<SerialPortEntry>()> source) {
    serialPortSource_ = std::move(source);
    showSerialDevices();
}

// Asks the source afresh and rebuilds the drop-down. Entry 0 is a heading, so the device at
// serialPorts_[n] stands at index n + 1; mapChosenDevice relies on this shift, and both lists have
// to be renewed together. Signals are blocked because clearing and refilling would otherwise
// report index changes nobody made.
void ConnectionPage::showSerialDevices() {
    QComboBox* combo = page_.DROPserialDevices;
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

// Ties the COM number now in the number box, which need not be the accepted one in state_, to the
// chosen device. With three ports the indices 1 to 3 are valid and index 3 picks serialPorts_[2];
// index 0 is the heading and does nothing. The map is changed as a copy and handed back whole, and
// only then is the device name shown again, since showComDevice reads the link's map. The change
// is saved at once, without the accept button.
void ConnectionPage::mapChosenDevice(int index) {
    if (index < 1 || index > static_cast<int>(serialPorts_.size())) return;
    const SerialPortEntry& entry = serialPorts_[static_cast<std::size_t>(index - 1)];
    const int port = page_.NUMrs232comport->value();
    SerialDeviceMap map = link_.serialDeviceMap();
    mapComPort(map, port, entry);
    link_.setSerialDeviceMap(std::move(map));
    showComDevice();
    linkView_.noteLinkEvent("COM" + std::to_string(port) + " is " + mappedDevicePath(entry) + " (" +
                            entry.device + ")");
    steps_.writeConfiguration(ConfigurationSave::Automatic);
}

// A file the user chose wins; otherwise the trace goes under its fixed name in the state folder.
// An empty chosenTracePath_ is what marks "none chosen", here and in switchWireTrace.
std::string ConnectionPage::traceFilePath() const {
    if (!chosenTracePath_.empty()) return chosenTracePath_;
    return (std::filesystem::path(state_.stateDir) / kTraceFileName).string();
}

// Starts or ends the trace to match the check box. Switching off while no trace runs does nothing.
// When a trace cannot start, or stops by itself later, the box is unticked, so that it shows what
// is really happening.
void ConnectionPage::switchWireTrace(bool on) {
    Link& link = link_;
    if (!on) {
        if (!link.tracing()) return;
        if (!link.stopTrace()) {
            status_.showCommandOutcome("WIRE TRACE", false, link.traceFailureText());
            linkView_.noteLinkEvent("Wire trace not written whole: " + link.traceFailureText());
            return;
        }
        linkView_.noteLinkEvent("Wire trace ended: " + traceFilePath());
        return;
    }
    const std::string path = traceFilePath();
    // The default file is the program's own: a symbolic link put at its name is replaced, not
    // written through; a file the user chose is written where its link points.
    const LinkAtPath links =
        chosenTracePath_.empty() ? LinkAtPath::Replace : LinkAtPath::WriteTarget;
    // Handed to the link for a trace that stops without being asked to. It captures this page,
    // which therefore has to exist whenever the link calls it.
    const auto stopped = [this](const std::string& why) {
        status_.showCommandOutcome("WIRE TRACE", false, why);
        linkView_.noteLinkEvent("Wire trace stopped: " + why);
        // With signals blocked, unticking the box does not call switchWireTrace(false) from inside
        // this callback.
        const QSignalBlocker blocker(page_.CHECKwireTrace);
        page_.CHECKwireTrace->setChecked(false);
    };
    if (!link.startTrace(path, kDefaultTraceCapBytes, links, stopped)) {
        status_.showCommandOutcome("WIRE TRACE", false, link.traceFailureText());
        linkView_.noteLinkEvent("Wire trace cannot be written: " + path);
        const QSignalBlocker blocker(page_.CHECKwireTrace);
        page_.CHECKwireTrace->setChecked(false);
        return;
    }
    linkView_.noteLinkEvent(
        "Wire trace to " + path +
        (chosenTracePath_.empty() ? " (in the program's state folder)" : " (chosen file)"));
}

void ConnectionPage::CC_CBTNtraceFile(Event event) {
    if (event == Event::Commit) chooseTraceFile();
}

// Asks for another trace file, starting in the folder of the current one. A result below 1 leaves
// the path and a running trace as they are. A running trace is moved to the new file by ending it
// and starting it again.
void ConnectionPage::chooseTraceFile() {
    const std::string current = traceFilePath();
    const FileChoice choice =
        dialogs_.selectFile({std::filesystem::path(current).parent_path().string(), kTraceFileName,
                             "*.txt", "Wire trace file", true, false});
    if (choice.result < 1) return;
    const bool tracing = link_.tracing();
    // Ended before the path changes, because the closing note takes the file name from
    // traceFilePath and would otherwise name the new file.
    if (tracing) switchWireTrace(false);
    chosenTracePath_ = choice.path;
    if (tracing)
        switchWireTrace(true);
    else
        linkView_.noteLinkEvent("Wire trace file: " + chosenTracePath_);
}

// Copies the widgets into the state and nothing more: no link is opened and no file written. The
// TCP port is kept as text here; CC_CBTNTryToConnect turns it into the number in tcpPort.
void ConnectionPage::readSettings() {
    AppState& s = state_;
    auto& page = page_;
    s.linkKind = ringValue(page.DROPComType) == 0 ? LinkKind::Rs232 : LinkKind::Tcp;
    s.comPort = static_cast<std::uint16_t>(page.NUMrs232comport->value());
    s.baudIndex = static_cast<std::uint16_t>(ringValue(page.DROPBaudRate));
    s.ipAddress = page.STRINGipAddress->currentText().toStdString();
    s.portNumberText = page.StringPortNumber->text().toStdString();
}

std::vector<std::string> ConnectionPage::addressList() const {
    std::vector<std::string> list;
    const QComboBox* combo = page_.STRINGipAddress;
    for (int i = 0; i < combo->count(); ++i) list.push_back(combo->itemText(i).toStdString());
    return list;
}

// Replaces the drop-down's entries but keeps what stands in the edit field. Clearing an editable
// combo box empties that field, and the first item added becomes the current one, so the typed
// text is saved first and put back last.
void ConnectionPage::setAddressList(const std::vector<std::string>& list) {
    QComboBox* combo = page_.STRINGipAddress;
    const QString typed = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& entry : list) combo->addItem(qs(entry));
    combo->setEditText(typed);
}

// A link counts as open only while one of the two results is exactly 1, the same test the connect
// command uses. The line about the link in use is built in either case and is also the tooltip of
// the IP address indicator.
void ConnectionPage::showLinkStatistics() {
    const AppState& s = state_;
    const bool open = s.comOpenResult == 1 || s.tcpConnectResult == 1;
    page_.TEXTlinkStatistics->setText(
        QStringLiteral("LINK STATISTICS: ") +
        (open ? qs(linkStatisticsCounts(link_.statistics())) : QStringLiteral("no link")));
    const Link& link = link_;
    const QString inUse = qs(linkInUseText(s.linkKind, link.tcpPeer(), s.comPort,
                                           link.openDevicePath(), baudRateOf(s.baudIndex, 115200)));
    page_.TEXTlinkInUse->setText(inUse);
    indicators_.ipAddress->setToolTip(inUse);
}

// Uses the number in the box rather than state_.comPort, so the name follows each change of the
// number before it is accepted.
void ConnectionPage::showComDevice() {
    const auto& page = page_;
    const std::string device =
        serialDeviceName(page.NUMrs232comport->value(), link_.serialDeviceMap());
    page.TEXTcomDevice->setText(qs(device));
}

void ConnectionPage::dimAccept() {
    page_.CBTNAcceptComSetting->setEnabled(false);
}

void ConnectionPage::CC_DROPComType(Event event) {
    auto* ring = page_.DROPComType;
    if (event == Event::Commit) {
        const LinkKind kind = ringValue(ring) == 0 ? LinkKind::Rs232 : LinkKind::Tcp;
        applyLinkKindVisibility(kind);
        state_.linkKind = kind;
    } else if (event == Event::RightClick) {
        help_.showHelpBeside(ring, 0, kHelpGap,
                             "COMUNICATION TYPE:\nSelect the type of the data-transfer:\nRS-232: "
                             "3-wire serial RS-232 interface. \nTCP/IP: data transfer via network "
                             "protocol.");
    }
}

void ConnectionPage::CC_NUMrs232comport(Event event) {
    auto* numeric = page_.NUMrs232comport;
    if (event == Event::ValChanged) {
        showComDevice();
    } else if (event == Event::RightClick) {
        help_.showHelpBeside(numeric, 0, kHelpGap,
                             "SELECT-COM-PORT [1..256]:\nNumerical input to select a valid port\n"
                             "number for the RS232 COM port.\nValid COM: 1 ... 256");
    }
}

void ConnectionPage::CC_DROPBaudRate(Event event) {
    if (event == Event::RightClick)
        help_.showHelpBeside(page_.DROPBaudRate, 0, kHelpGap,
                             "BAUDRATE:\nDrop-Down-List to set the baudrate \nof the RS-232 "
                             "serial interface.");
}

// The address goes into the state at once, without waiting for the accept button. The list is read
// from the widget, updated by enterAddress and written back; setAddressList leaves the typed
// address in the field.
void ConnectionPage::CC_STRINGipAddress(Event event) {
    if (event != Event::Commit) return;
    dimAccept();
    const std::string address = page_.STRINGipAddress->currentText().toStdString();
    state_.ipAddress = address;
    std::vector<std::string> list = addressList();
    enterAddress(list, address);
    setAddressList(list);
}

void ConnectionPage::CBF_StringPortNumber(Event event) {
    if (event == Event::Commit) dimAccept();
}

// For the connect and disconnect buttons, which give up a pending reconnection as well. The other
// two commands that talk to the sensor call endLoop and leave reconnecting alone. Both return
// whether a loop was running, which the press keeps in pressStoppedLoop_ for the Commit.
bool ConnectionPage::stopLoop() {
    reconnect_.cancel();
    return endLoop();
}

bool ConnectionPage::endLoop() {
    AppState& s = state_;
    const bool running = s.loopState == kLoopRunning;
    s.loopState = kLoopIdle;
    return running;
}

// Returns true when the command has been put off and the caller must stop. Example: a press stops
// a running loop and sets the flag; the Commit finds the loop's last exchange unfinished, clears
// the flag and queues itself. When the link is free the command is called with Commit again, finds
// the flag false and goes on. Without the clearing, the second call could queue itself once more.
// A press that stopped no loop gets false here even during an exchange, and
// refuseWhileExchangeWaits decides.
bool ConnectionPage::waitForStoppedLoop(void (ConnectionPage::*command)(Event)) {
    const bool stopped = std::exchange(pressStoppedLoop_, false);
    if (!stopped || !link_.exchangeInProgress()) return false;
    commands_.whenLinkFree([this, command] { (this->*command)(Event::Commit); });
    return true;
}

void ConnectionPage::CC_CBTNTryToConnect(Event event) {
    AppState& s = state_;
    Link& link = link_;
    if (event == Event::LeftClick) {
        pressStoppedLoop_ = stopLoop();
        status_.setMessageColour(Qt::black);
        return;
    }
    if (event == Event::RightClick) {
        help_.showHelpBeside(
            page_.CBTNTryToConnect, 0, kHelpGap,
            "CONNECT BUTTON:\nOutput a serial data-frame to sensor and\nwaiting for "
            "an echo! The data-frame is sent\nwith the preset baudrate and rs232port "
            "port number.");
        return;
    }
    // The order of the tests matters: waiting comes first, so that a press that stopped the loop
    // is carried out later instead of meeting refuseWhileExchangeWaits while that loop's exchange
    // is still running.
    if (event != Event::Commit || waitForStoppedLoop(&ConnectionPage::CC_CBTNTryToConnect) ||
        commands_.refuseWhileExchangeWaits("TRY TO CONNECT"))
        return;
    // Repeated from the press, since this Commit may run much later, through whenLinkFree.
    s.loopState = kLoopIdle;
    reconnect_.cancel();
    // Both kinds are closed whatever type is selected now, because the ring can have been changed
    // since the link was opened.
    if (s.comOpenResult > 0) link.CloseComPort();
    if (s.tcpConnectResult > 0) link.DisconnectTcp();
    status_.showStatus("TRY TO CONNECT! ...");
    linkView_.appendConnectionLog("TRY TO CONNECT! ...\n");
    readSettings();
    s.tcpPort = portFromText(s.portNumberText);
    // Lets the status text be painted before the open starts. Other pending events are handled
    // here too.
    QCoreApplication::processEvents();

    // The busy cursor lasts until the function returns, also on the early return below.
    const BusyScope busy(linkView_);
    int opened = 0;
    if (s.linkKind == LinkKind::Rs232) {
        applyLinkKindVisibility(LinkKind::Rs232);
        showComPortOf(linkView_, s.comPort);
        s.comOpenResult = link.OpenComPort(s.comPort, s.baudIndex);
        link.FlushComQueues();
        opened = s.comOpenResult;
    } else {
        applyLinkKindVisibility(LinkKind::Tcp);
        s.tcpConnectResult = link.ConnectTcp();
        opened = s.tcpConnectResult;
    }
    // Without an open link there is nobody to identify: the accept button is dimmed and the
    // statistics line is brought up to date.
    if (opened != 1) {
        dimAccept();
        showLinkStatistics();
        return;
    }
    // The outcome is shown whether or not the sensor answered, but the sensor commands are
    // enabled, and the identified step run, only after a complete identification.
    const OperationResult identified = IdentifySensor(link);
    linkView_.showOperationView(identified.view);
    if (identified.done()) {
        linkView_.enableSensorCommands(true);
        steps_.sensorIdentified();
    }
    showLinkStatistics();
}

void ConnectionPage::CC_CBTNDisconnect(Event event) {
    AppState& s = state_;
    Link& link = link_;
    if (event == Event::LeftClick) {
        status_.showStatus("DISCONNECTION ...");
        pressStoppedLoop_ = stopLoop();
        return;
    }
    if (event == Event::RightClick) {
        help_.showHelpBeside(page_.CBTNDisconnect, 0, kHelpGap,
                             "DISCONNECT:\nCloses the RS232 or TCP port to the sensor.");
        return;
    }
    if (event != Event::Commit || waitForStoppedLoop(&ConnectionPage::CC_CBTNDisconnect) ||
        commands_.refuseWhileExchangeWaits("DISCONNECT"))
        return;
    // From here on the loop is idle and no reconnection is pending, so neither can bring the link
    // back after it is closed. The message and the disabling follow even when no link was open.
    s.loopState = kLoopIdle;
    reconnect_.cancel();
    if (s.linkKind == LinkKind::Rs232) {
        if (s.comOpenResult > 0) {
            link.FlushComQueues();
            link.CloseComPort();
        }
    } else if (s.tcpConnectResult > 0) {
        link.DisconnectTcp();
    }
    status_.showStatus("SENSOR DISCONNECTED!");
    linkView_.appendConnectionLog("SENSOR DISCONNECTED!\n");
    linkView_.enableSensorCommands(false);
    showLinkStatistics();
}

// Needs no waiting for the link, since it only reads the widgets and saves them; it opens nothing.
// The widgets are read first so that the state is current when the configuration is written. Then
// the PA1 page and the first display tab come to the front.
void ConnectionPage::CC_CBTNAcceptComSetting(Event event) {
    AppState& s = state_;
    if (event == Event::LeftClick) {
        s.loopState = kLoopIdle;
        return;
    }
    if (event != Event::Commit) return;
    readSettings();
    steps_.writeConfiguration(ConfigurationSave::Asked);
    pages_.showMainPage(MainPage::PA1);
    indicators_.displayTabs->setCurrentIndex(0);
}

// The Commit branch is the other commands' guard turned round: both checks have to let it pass, in
// the same order, before the file is written.
void ConnectionPage::CC_CBTNGenerateHardwareInfo(Event event) {
    if (event == Event::LeftClick) {
        pressStoppedLoop_ = endLoop();
    } else if (event == Event::RightClick) {
        help_.showHelpBeside(page_.CBTNGenerateHardwareInfo, 0, kHelpGap,
                             "GENERATE HARDWARE INFO:\nGenerate a hardware-specific \ninfo-file of "
                             "sensor settings.");
    } else if (event == Event::Commit &&
               !waitForStoppedLoop(&ConnectionPage::CC_CBTNGenerateHardwareInfo) &&
               !commands_.refuseWhileExchangeWaits("GENERATE HW-INFO-FILE")) {
        const BusyScope busy(linkView_);
        steps_.writeHardwareInfo();
    }
}

// A right click has no help here and leaves through the guard. Only the baud rate and COM number
// are taken from the widgets, not the whole of readSettings, so an edited address or port text
// stays out of the state. The operation's view is shown whatever its outcome.
void ConnectionPage::CC_CBTNChangeBaudRate(Event event) {
    AppState& s = state_;
    if (event == Event::LeftClick) {
        pressStoppedLoop_ = endLoop();
        status_.showStatus("Try to change baudrate...");
        linkView_.appendConnectionLog("Try to change baudrate...\n");
        return;
    }
    if (event != Event::Commit || waitForStoppedLoop(&ConnectionPage::CC_CBTNChangeBaudRate) ||
        commands_.refuseWhileExchangeWaits("CHANGE BAUDRATE"))
        return;
    s.baudIndex = static_cast<std::uint16_t>(ringValue(page_.DROPBaudRate));
    s.comPort = static_cast<std::uint16_t>(page_.NUMrs232comport->value());
    const BusyScope busy(linkView_);
    linkView_.showOperationView(ChangeBaudRate(link_, s.comPort, s.baudIndex).view);
}

}  // namespace kavrel
