#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/files/serial_ports.h"
#include "core/state/app_state.h"
#include "window/files/configuration_flow.h"
#include "window/ui_pages.h"
#include "window/widgets/event_adapter.h"

class QTabWidget;
class QTimer;
class QWidget;

namespace kavrel {

class Dialogs;
class HelpPlacement;
class Link;
class LinkView;
class LoopReconnect;
class PageSwitcher;
class SensorCommands;
class StatusLine;

// What the connection page shows outside its own page: the two tab controls and the link
// indicators beside the result indicators.
struct ConnectionIndicators {
    QTabWidget* mainTabs;
    QTabWidget* displayTabs;
    QWidget* comPort;
    QWidget* comPortLabel;
    QWidget* ipAddress;
};

// What the connection page has the rest of the window do.
struct ConnectionPageSteps {
    // Writes the configuration file with the settings of now, for the reason given.
    std::function<void(ConfigurationSave)> writeConfiguration;
    // Fetches the hardware information and writes its file.
    std::function<void()> writeHardwareInfo;
    // A sensor was connected and identified: the user interface takes its sets.
    std::function<void()> sensorIdentified;
};

// The connection page: link kind and settings, connect and disconnect, storing the settings,
// the sensor's baud rate and the hardware-information file, with the connection log.
class ConnectionPage {
  public:
    // It holds the page, since it fills, binds and reads the controls on it.
    ConnectionPage(Ui::PageConnection& page, const ConnectionIndicators& indicators,
                   AppState& state, Link& link, SensorCommands& commands, Dialogs& dialogs,
                   StatusLine& status, PageSwitcher& pages, HelpPlacement& help, LinkView& linkView,
                   LoopReconnect& reconnect, ConnectionPageSteps steps);

    // Fills the link-kind ring and binds the page's callbacks.
    void bind();

    // RS-232 shows the baud rate, COM port, baud-rate change and COM indicator; TCP the address,
    // port number and address indicator.
    void applyLinkKindVisibility(LinkKind kind);
    // The link settings of AppState into the page's controls.
    void showSettings();
    // The page's controls into AppState: link kind, COM port, baud index, address, port text.
    void readSettings();
    // The IP address list, the latest first.
    std::vector<std::string> addressList() const;
    void setAddressList(const std::vector<std::string>& list);

    void CC_DROPComType(Event event);
    void CC_NUMrs232comport(Event event);
    void CC_DROPBaudRate(Event event);
    void CC_STRINGipAddress(Event event);
    void CBF_StringPortNumber(Event event);
    void CC_CBTNTryToConnect(Event event);
    void CC_CBTNDisconnect(Event event);
    void CC_CBTNAcceptComSetting(Event event);
    void CC_CBTNGenerateHardwareInfo(Event event);
    void CC_CBTNChangeBaudRate(Event event);
    void CC_CBTNtraceFile(Event event);

    // DROPserialDevices from the devices the system lists now.
    void showSerialDevices();
    // Where the device list comes from: the system's serial ports unless a test gives others.
    void setSerialPortSource(std::function<std::vector<SerialPortEntry>()> source);
    // The file the wire trace goes to: the one the user picked, else one beside the
    // configuration file.
    std::string traceFilePath() const;

    // TEXTlinkStatistics from the link's counts, and TEXTlinkInUse (also the address
    // indicator's tooltip) from what the link uses. Refreshed twice a second while the page is
    // shown, so a long run costs nothing when nobody looks, and after every connect.
    void showLinkStatistics();

  private:
    void showComDevice();
    // The device chosen in DROPserialDevices becomes the COM number's device, in the link and in
    // the configuration file.
    void mapChosenDevice(int index);
    void switchWireTrace(bool on);
    void chooseTraceFile();
    void dimAccept();
    // The press stops a running loop and a reconnect; true when it stopped a loop.
    bool stopLoop();
    // The press stops a running loop (a reconnect goes on); true when it did.
    bool endLoop();
    // True when the commit of a press that stopped a loop must wait for the loop's last
    // exchange: it is then carried out when that exchange is over, so one press is enough.
    bool waitForStoppedLoop(void (ConnectionPage::*command)(Event));

    Ui::PageConnection& page_;
    ConnectionIndicators indicators_;
    AppState& state_;
    Link& link_;
    SensorCommands& commands_;
    Dialogs& dialogs_;
    StatusLine& status_;
    PageSwitcher& pages_;
    HelpPlacement& help_;
    LinkView& linkView_;
    LoopReconnect& reconnect_;
    ConnectionPageSteps steps_;
    bool pressStoppedLoop_ = false;
    QTimer* statisticsRefresh_ = nullptr;
    std::function<std::vector<SerialPortEntry>()> serialPortSource_;
    std::vector<SerialPortEntry> serialPorts_;
    std::string chosenTracePath_;
};

}  // namespace kavrel
