#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/files/serial_ports.h"
#include "core/state/app_state.h"
#include "window/widgets/event_adapter.h"

class QTimer;

namespace kavrel {

class MainWindow;

// The connection page: link kind and settings, connect and disconnect, storing the settings,
// the sensor's baud rate and the hardware-information file, with the connection log.
class ConnectionPage {
  public:
    explicit ConnectionPage(MainWindow& window);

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
    // The press stops a running loop; true when it did.
    bool stopLoop();
    // True when the commit of a press that stopped a loop must wait for the loop's last
    // exchange: it is then carried out when that exchange is over, so one press is enough.
    bool waitForStoppedLoop(void (ConnectionPage::*command)(Event));

    MainWindow& window_;
    bool pressStoppedLoop_ = false;
    QTimer* statisticsRefresh_ = nullptr;
    std::function<std::vector<SerialPortEntry>()> serialPortSource_;
    std::vector<SerialPortEntry> serialPorts_;
    std::string chosenTracePath_;
};

}  // namespace kavrel
