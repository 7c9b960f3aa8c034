#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_kinds.h"
#include "core/files/serial_device_name.h"
#include "core/ini/ini_file.h"
#include "core/protocol/access_value.h"
#include "core/state/app_state.h"

namespace kavrel {

inline constexpr std::size_t kMaxAddressListEntries = 10;
inline constexpr std::size_t kMaxAddressTextLength = 259;
inline constexpr std::size_t kMaxAddressEntryLength = 1023;
inline constexpr std::size_t kMaxRecentParameterFiles = 10;

struct PanelPoint {
    int x = 0;
    int y = 0;
};

struct PanelSize {
    int width = 0;
    int height = 0;
};

// Where the main window was. Position and size are kept only for a window that was not
// maximized, and each only when both of its keys were found.
struct PanelPlacement {
    bool maximized = false;
    std::optional<PanelPoint> position;
    std::optional<PanelSize> size;
};

// What the configuration file keeps from one run to the next.
struct ConfigurationValues {
    LinkKind linkKind = LinkKind::Rs232;
    std::uint16_t comPort = 1;
    std::uint16_t baudIndex = 4;
    std::string ipAddress;
    std::string portNumberText = "5000";
    std::vector<std::string> addressList;  // the recently used IP addresses, oldest first
    std::optional<PanelPlacement> panel;   // nothing: leave the window where it is
    std::uint16_t hardwareType = 0;
    // "OPTIONS" / "VERIFY WRITES" 0 or 1; written only when on, so a file of a program that
    // never turned it on stays as it always was.
    bool verifyWrites = false;
    // "OPTIONS" / "RECONNECT" 0 or 1: a run or video loop that lost its sensor reconnects and goes
    // on; written only when on, so files without it read as off.
    bool reconnect = false;
    // "OPTIONS" / "HWINFO ACCESS": the access argument of order 0xC2, hex ("0x5A3C") or decimal.
    // The text is kept as the file gives it and written back only when the file held it, so a
    // file that never named it keeps following the shipped default; a text that is no number
    // from 0 to 0xFFFF leaves the default in force but stays in the file for the user to mend.
    std::string hwInfoAccessText;
    std::uint16_t hwInfoAccessValue = kDefaultHwInfoAccessValue;
    // "SERIAL DEVICES" / "COM<n>": the device a COM port number opens instead of
    // /dev/ttyS<n-1>, such as a USB adapter; the section is written only when it maps a port.
    SerialDeviceMap serialDevices;
    // "FILE FOLDERS" / one key per kind of file: the folder the user last chose such a file in,
    // where its dialog starts when the program's folder cannot be written.
    std::map<FileKind, std::string> fileFolders;
    // "RECENT PARAMETER FILES" / "FILE 1" to "FILE 10": the parameter files last opened or saved,
    // newest first; the section is written only when it names a file.
    std::vector<std::string> recentParameterFiles;
};

// "0x5A3C", "0X5a3c" or "23100" (blanks around it allowed); nothing for any other text or a
// value above 0xFFFF.
std::optional<std::uint16_t> parseAccessValue(std::string_view text);

enum class ConfigurationSource {
    File,        // the file was read; values not found or not accepted kept their start values
    Missing,     // there was no file; the link defaults apply
    Unreadable,  // the file exists but could not be read; the link defaults apply
};

struct ConfigurationRead {
    ConfigurationValues values;
    ConfigurationSource source = ConfigurationSource::File;
    std::string message;  // why the file was not read
};

// Start values come from the caller; the address list and placement are only what the file
// holds. Never fails: a missing, unreadable or damaged file gives defaults.
ConfigurationRead readConfigurationFile(const std::string& path,
                                        const ConfigurationValues& startValues);

ConfigurationValues configurationFromIni(const IniDocument& ini,
                                         const ConfigurationValues& startValues);
IniDocument configurationToIni(const ConfigurationValues& values);

FileOutcome writeConfigurationFile(const std::string& path, const ConfigurationValues& values);

}  // namespace kavrel
