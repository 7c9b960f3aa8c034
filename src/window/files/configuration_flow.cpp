/*
 * Moves the settings between the configuration file and the objects gathered in
 * ConfigurationParts. readConfiguration spreads the values over them and restores the window's
 * placement; writeConfiguration collects them again and writes the file. The two share AppState's
 * configNotRead: a reason stored there by an unreadable file makes later writes stop with a note,
 * until the user asks for a save, confirms the replacement and the write succeeds.
 */
#include "window/files/configuration_flow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/files/configuration_file.h"
#include "link/link.h"
#include "window/acquisition/loop_reconnect.h"
#include "window/connection_page.h"
#include "window/desktop/recent_files.h"
#include "window/files/file_folders.h"
#include "window/status_line.h"
#include "window/widgets/dialogs.h"

namespace kavrel {

namespace {

// The available area of the screen that holds `corner`, else of the primary screen; empty
// without any screen.
QRect availableAreaAt(const QPoint& corner) {
    // The available geometry leaves out space the desktop reserves, so a corner under a taskbar
    // can match no screen here and fall back to the primary one.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(corner)) return screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

// The stored place and size are brought onto the available area of a screen before they are
// used: a damaged or outdated file (a size of 100000 x 100000, a corner on a screen that is gone)
// can neither put the window where nobody sees it nor make it larger than any screen.
void restorePlacement(QWidget& window, const PanelPlacement& placement) {
    // The maximized bit is added to the window's other state bits; a stored position and size are
    // not applied in this branch.
    if (placement.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    // Without a stored position the window's present one chooses the screen whose area limits the
    // size.
    const QPoint corner =
        placement.position ? QPoint(placement.position->x, placement.position->y) : window.pos();
    const QRect area = availableAreaAt(corner);
    if (area.isEmpty()) return;
    QSize size = window.size();
    if (placement.size && placement.size->width > 0 && placement.size->height > 0)
        size = QSize(placement.size->width, placement.size->height);
    // The minimum size is applied last and so wins over a smaller area. On an area of 1920 x 1080,
    // a stored 100000 x 100000 becomes 1920 x 1080 if the minimum is no larger.
    size = size.boundedTo(area.size()).expandedTo(window.minimumSize());
    if (placement.size) window.resize(size);
    if (placement.position) {
        // A window that cannot be narrower than the area keeps to its left and top edge.
        const int right = std::max(area.left(), area.right() + 1 - size.width());
        const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
        // QRect's right() is left + width - 1, hence the + 1 above. On an area from x = 0 with
        // width 1920, a window 1200 wide gets the limit 1919 + 1 - 1200 = 720, so a corner at x =
        // 5000 moves to 720. The std::max calls also keep each upper limit from falling below the
        // lower one, which std::clamp requires.
        window.move(std::clamp(corner.x(), area.left(), right),
                    std::clamp(corner.y(), area.top(), bottom));
    }
}

PanelPlacement currentPlacement(const QWidget& window) {
    PanelPlacement placement;
    placement.maximized = window.isMaximized();
    // While maximized, pos() and size() describe the enlarged window, so the geometry it would
    // return to is stored instead.
    const QRect normal =
        placement.maximized ? window.normalGeometry() : QRect(window.pos(), window.size());
    placement.position = PanelPoint{normal.x(), normal.y()};
    placement.size = PanelSize{normal.width(), normal.height()};
    return placement;
}

constexpr const char* kConfigurationCommand = "Configuration file";

void sayNotSaved(const ConfigurationParts& parts) {
    parts.status.showNote(
        "Configuration file not read, default settings used: " + parts.state.configNotRead +
            " - settings changed in this run are not saved to it",
        true);
}

// The user's own request to save may replace the file that could not be read, once confirmed.
bool confirmReplacing(const ConfigurationParts& parts) {
    return parts.dialogs.confirm(
        "ATTENTION!", "The configuration file \"" + parts.state.configPath +
                          "\" could not be read at start-up (" + parts.state.configNotRead +
                          ").\nReplace it with the settings shown now?");
}

}  // namespace

void readConfiguration(const ConfigurationParts& parts) {
    AppState& s = parts.state;
    ConfigurationValues start;
    // The present settings go in as the starting values for the read. hardwareType is passed in as
    // well, but nothing below copies it back.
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
    parts.recent.setAll(v.recentParameterFiles);
    parts.connection.setAddressList(v.addressList);
    if (v.panel) restorePlacement(parts.panel, *v.panel);
    // Comes after AppState and the address list have received the values read, so the page is not
    // refreshed from the earlier ones.
    parts.connection.showSettings();
    // Cleared first, so the reason reflects this read alone. Any source other than Unreadable
    // leaves it empty, and writeConfiguration may then write without asking.
    s.configNotRead.clear();
    if (read.source == ConfigurationSource::Unreadable) {
        s.configNotRead = read.message;
        sayNotSaved(parts);
    }
}

void remindUnreadConfiguration(const ConfigurationParts& parts) {
    if (!parts.state.configNotRead.empty()) sayNotSaved(parts);
}

void writeConfiguration(const ConfigurationParts& parts, ConfigurationSave why) {
    AppState& s = parts.state;
    // Done before the check below, so the page's settings reach AppState even when the file is not
    // written.
    parts.connection.readSettings();
    if (!s.configNotRead.empty()) {
        // The order matters: an automatic save stops at the first test and so opens no question,
        // for instance while the window closes.
        if (why != ConfigurationSave::Asked || !confirmReplacing(parts)) {
            sayNotSaved(parts);
            return;
        }
    }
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
    v.recentParameterFiles = parts.recent.all();
    const FileOutcome outcome = writeConfigurationFile(s.configPath, v);
    // configNotRead stays as it is on a failed write, so a file that was unreadable at start-up
    // still needs confirming next time.
    if (!outcome.ok()) {
        parts.status.showNote("Configuration file not saved: " + outcome.message, true);
        return;
    }
    // Still set here only after a confirmed replacement. Clearing it lets later automatic saves
    // through; an ordinary successful save shows no message.
    if (!s.configNotRead.empty()) {
        s.configNotRead.clear();
        parts.status.showCommandOutcome(kConfigurationCommand, true,
                                        "settings saved to \"" + s.configPath + "\"");
    }
}

}  // namespace kavrel
