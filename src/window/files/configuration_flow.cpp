#include "window/files/configuration_flow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/files/configuration_file.h"
#include "link/link.h"
#include "window/acquisition/loop_reconnect.h"
#include "window/connection_page.h"
#include "window/files/file_folders.h"
#include "window/link_view.h"
#include "window/screen_fit.h"

namespace kavrel {

namespace {

// A stored position is used only when the window's corner lands on a screen, so a damaged or
// outdated file cannot put the window where nobody sees it.
bool onSomeScreen(const QPoint& corner) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(corner)) return true;
    return false;
}

void restorePlacement(QWidget& window, const PanelPlacement& placement) {
    if (placement.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    if (placement.position) {
        const QPoint corner(placement.position->x, placement.position->y);
        if (onSomeScreen(corner)) window.move(corner);
    }
    if (placement.size && placement.size->width > 0 && placement.size->height > 0)
        window.resize(placement.size->width, placement.size->height);
    fitOntoScreen(window);
}

PanelPlacement currentPlacement(const QWidget& window) {
    PanelPlacement placement;
    placement.maximized = window.isMaximized();
    const QRect normal =
        placement.maximized ? window.normalGeometry() : QRect(window.pos(), window.size());
    placement.position = PanelPoint{normal.x(), normal.y()};
    placement.size = PanelSize{normal.width(), normal.height()};
    return placement;
}

}  // namespace

void readConfiguration(const ConfigurationParts& parts) {
    AppState& s = parts.state;
    ConfigurationValues start;
    start.linkKind = s.linkKind;
    start.comPort = s.comPort;
    start.baudIndex = s.baudIndex;
    start.hardwareType = s.hardwareType;
    start.verifyWrites = s.verifyWrites;
    start.reconnect = parts.reconnect.enabled();
    const ConfigurationRead read = readConfigurationFile(s.configPath, start);
    const ConfigurationValues& v = read.values;
    s.linkKind = v.linkKind;
    s.comPort = v.comPort;
    s.baudIndex = v.baudIndex;
    s.ipAddress = v.ipAddress;
    s.portNumberText = v.portNumberText;
    s.verifyWrites = v.verifyWrites;
    parts.reconnect.setEnabled(v.reconnect);
    s.hwInfoAccessValue = v.hwInfoAccessValue;
    s.hwInfoAccessText = v.hwInfoAccessText;
    parts.link.setSerialDeviceMap(v.serialDevices);
    parts.folders.setAll(v.fileFolders);
    parts.connection.setAddressList(v.addressList);
    if (v.panel) restorePlacement(parts.panel, *v.panel);
    parts.connection.showSettings();
    if (read.source == ConfigurationSource::Unreadable)
        parts.effects.appendConnectionLog(
            "Configuration file not read, default settings used: " + read.message + "\n");
}

void writeConfiguration(const ConfigurationParts& parts) {
    AppState& s = parts.state;
    parts.connection.readSettings();
    ConfigurationValues v;
    v.linkKind = s.linkKind;
    v.comPort = s.comPort;
    v.baudIndex = s.baudIndex;
    v.ipAddress = s.ipAddress;
    v.portNumberText = s.portNumberText;
    v.addressList = parts.connection.addressList();
    v.panel = currentPlacement(parts.panel);
    v.hardwareType = s.hardwareType;
    v.verifyWrites = s.verifyWrites;
    v.reconnect = parts.reconnect.enabled();
    v.hwInfoAccessText = s.hwInfoAccessText;
    v.serialDevices = parts.link.serialDeviceMap();
    v.fileFolders = parts.folders.all();
    const FileOutcome outcome = writeConfigurationFile(s.configPath, v);
    if (!outcome.ok()) parts.effects.showStatus("Configuration file not saved: " + outcome.message);
}

}  // namespace kavrel
