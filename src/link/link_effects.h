#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/config/parameter_set.h"

namespace kavrel {

// How the link looks on screen: 0 normal (black texts, sensor commands enabled),
// 1 error (red texts, the commands that need the sensor dimmed).
enum class LinkState { Normal = 0, Error = 1 };

// One entry of the power-mode list: the text shown and the value it stands for.
using PowerModeItem = std::pair<std::string, int>;

// Everything the link and the sensor operations do to the window. The window implements it on
// its controls; kavrelctl prints what matters; tests record the calls. The link never touches a
// widget itself, so it builds and runs without one.
class LinkEffects {
  public:
    virtual ~LinkEffects() = default;

    // The status line STRINGstatus shows this text.
    virtual void showStatus(const std::string& text) = 0;
    // Hover text of the status line (the sensor's raw firmware text after identification).
    virtual void setStatusToolTip(const std::string& text) = 0;
    // Appends text to the connection log TEXTBOXconnectionLog; the text carries its own line
    // breaks ("TIMEOUT!\n").
    virtual void appendConnectionLog(const std::string& text) = 0;

    // Modal message popup; returns when the user has closed it.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    virtual void setBusyCursor(bool on) = 0;

    // ShowLinkState: colour of the status line and the connection log (red FF0000 for Error,
    // black for Normal) and dimming of BTNSend, BTNGet, BTNVideo, CBTNAcceptComSetting,
    // CBTNChangeBaudRate and CBTNGenerateHardwareInfo (dimmed for Error).
    virtual void showLinkState(LinkState state) = 0;
    // Dims CBTNAcceptComSetting alone (a failed echo).
    virtual void dimAcceptComSetting() = 0;
    // Makes the connection page the active page of TABmain.
    virtual void showConnectionPage() = 0;
    // NUMcomPortIndicator shows the port number; `device` is the device it resolves to.
    virtual void showComPort(int port, const std::string& device) = 0;
    // Why a COM port (first argument) did not open (the reason, naming the device), beside the open
    // error text the status line and the connection log show. Effects with no place for it let it
    // go.
    virtual void explainSerialOpenFailure(int, const std::string&) {}

    // The sensor variant's power modes (DROPpowerMode) and LED-power slider (SLIDEPower).
    virtual void setPowerModes(const std::vector<PowerModeItem>& items) = 0;
    virtual void setPowerSliderDimmed(bool dimmed) = 0;
    // Manual x range of the large video graph GRAPHVideo.
    virtual void setVideoAxisRange(double minimum, double maximum) = 0;

    // BINSWpset shows the set.
    virtual void showCurrentSet(int set) = 0;
    // showParameterSet: the set's ParameterSet and TeachTable from AppState into the controls
    // (normalising the record and applying the mode-dependent layout).
    virtual void showParameterSet(int set) = 0;
    // A newly taught row (0..20) goes into line row + 1 of TABLEteach.
    virtual void showTeachRow(int row, const TeachVector& vector) = 0;
};

}  // namespace kavrel
