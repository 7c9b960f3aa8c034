/*
 * Converts the program's saved settings to and from an INI document, and reads or writes that
 * document as a file. Reading starts from the caller's values and replaces those for which the
 * file gives an acceptable value, though some fields are reset first and depend on the file alone.
 * Writing builds a new document from the values and leaves out several optional keys when they
 * hold nothing. Both directions share the section names, the key builders and the size limits, so
 * a change to one side has to be matched on the other.
 */
#include "core/files/configuration_file.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/ini/ini_text.h"

namespace kavrel {

namespace {

constexpr std::string_view kConnection = "CONNECTION";
constexpr std::string_view kAddresses = "IP ADDRESSES";
constexpr std::string_view kApplication = "APPLICATION";
constexpr std::string_view kHardwareInfo = "HARDWAREINFO";
constexpr std::string_view kOptions = "OPTIONS";
constexpr std::string_view kVerifyWrites = "VERIFY WRITES";
constexpr std::string_view kReconnect = "RECONNECT";
constexpr std::string_view kHwInfoAccess = "HWINFO ACCESS";
constexpr std::string_view kSerialDevices = "SERIAL DEVICES";
constexpr std::string_view kFileFolders = "FILE FOLDERS";
constexpr std::string_view kRecentFiles = "RECENT PARAMETER FILES";
constexpr int kMaxComPort = 255;

std::string addressKey(std::size_t entry) {
    return "IP ADDR " + std::to_string(entry);
}

// An integer in [low, high], or nothing.
std::optional<long long> intInRange(const IniDocument& ini, std::string_view section,
                                    std::string_view tag, long long low, long long high) {
    // A number outside the range is treated like a missing one, so a caller that tests the result
    // keeps its earlier value instead of a clamped one.
    const IniIntLookup found = ini.getInt(section, tag);
    if (!found.found() || found.value < low || found.value > high) return std::nullopt;
    return found.value;
}

std::optional<int> panelInt(const IniDocument& ini, std::string_view tag) {
    const auto value = intInRange(ini, kApplication, tag, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::string> cutString(const IniDocument& ini, std::string_view section,
                                     std::string_view tag, std::size_t maxLength) {
    auto text = ini.getString(section, tag);
    // The limit counts bytes, not characters.
    if (text && text->size() > maxLength) text->resize(maxLength);
    return text;
}

std::string recentKey(std::size_t entry) {
    return "FILE " + std::to_string(entry);
}

std::string comKey(int port) {
    return "COM" + std::to_string(port);
}

SerialDeviceMap readSerialDevices(const IniDocument& ini) {
    SerialDeviceMap map;
    // Asks for COM1 to COM255 by name, so other keys in the section are ignored. An empty device
    // text leaves the port unmapped.
    for (int port = 1; port <= kMaxComPort; ++port) {
        const auto device = ini.getString(kSerialDevices, comKey(port));
        if (device && !device->empty()) map.devices[port] = *device;
    }
    return map;
}

std::optional<PanelPlacement> readPlacement(const IniDocument& ini) {
    // This key decides whether there is a placement at all: without it, position and size keys are
    // not looked at. Any number other than 1 means not maximized.
    const auto maximized = panelInt(ini, "Panel max");
    if (!maximized) return std::nullopt;
    PanelPlacement placement;
    placement.maximized = *maximized == 1;
    if (placement.maximized) return placement;
    const auto x = panelInt(ini, "Panel pos. x");
    const auto y = panelInt(ini, "Panel pos. y");
    // Half a pair is dropped: an x without a y leaves the position unset, while the size can still
    // be taken.
    if (x && y) placement.position = PanelPoint{*x, *y};
    const auto width = panelInt(ini, "Panel width");
    const auto height = panelInt(ini, "Panel height");
    if (width && height) placement.size = PanelSize{*width, *height};
    return placement;
}

}  // namespace

std::optional<std::uint16_t> parseAccessValue(std::string_view text) {
    text = trimIni(text);
    int base = 10;
    // Only the 0x prefix selects hexadecimal: "0x10" gives 16, but "010" gives 10. A bare "0x" is
    // too short to lose its prefix and fails below, as decimal parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // Tested after the prefix is cut, so "0x-1" is refused as well as "-1".
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    unsigned long value = 0;
    // The whole text has to be used up: "12ab" stops at the a and gives nothing. 65535 is the
    // largest value accepted, and 65536 gives nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

ConfigurationValues configurationFromIni(const IniDocument& ini,
                                         const ConfigurationValues& startValues) {
    // Fields not touched below keep the caller's value; the hardware type is one of them, as it is
    // written to the file but not read back here.
    ConfigurationValues v = startValues;
    v.addressList.clear();
    v.panel.reset();
    if (const auto kind = intInRange(ini, kConnection, "COMM TYPE", 0, 1))
        v.linkKind = static_cast<LinkKind>(*kind);
    if (const auto port = intInRange(ini, kConnection, "RS232 PORT", 1, 255))
        v.comPort = static_cast<std::uint16_t>(*port);
    if (const auto baud = intInRange(ini, kConnection, "RS232 BAUDRATE", 0, 4))
        v.baudIndex = static_cast<std::uint16_t>(*baud);

    const IniIntLookup count = ini.getInt(kAddresses, "LIST ITEMS");
    if (count.found() && count.value > 0) {
        // The count in the file only bounds the loop: 50 is cut to the entry limit of 10. Numbers
        // without an entry are skipped, so the list can be shorter than the count.
        const auto n = static_cast<std::size_t>(
            std::min<long long>(count.value, static_cast<long long>(kMaxAddressListEntries)));
        for (std::size_t i = 1; i <= n; ++i)
            if (auto entry = cutString(ini, kAddresses, addressKey(i), kMaxAddressEntryLength))
                v.addressList.push_back(std::move(*entry));
    }

    // Unlike the link settings above, a missing address or port number does not fall back to the
    // start value: the address becomes empty and the port "5000".
    v.ipAddress = cutString(ini, kConnection, "IP ADDRESS", kMaxAddressTextLength).value_or("");
    v.portNumberText =
        cutString(ini, kConnection, "PORT NUMBER", kMaxAddressTextLength).value_or("5000");
    v.panel = readPlacement(ini);
    if (const auto verify = intInRange(ini, kOptions, kVerifyWrites, 0, 1))
        v.verifyWrites = *verify == 1;
    if (const auto reconnect = intInRange(ini, kOptions, kReconnect, 0, 1))
        v.reconnect = *reconnect == 1;
    v.hwInfoAccessText = ini.getString(kOptions, kHwInfoAccess).value_or("");
    // The text is kept even when it does not parse, so that configurationToIni can write it back
    // while the default value is in force.
    v.hwInfoAccessValue = parseAccessValue(v.hwInfoAccessText).value_or(kDefaultHwInfoAccessValue);
    v.serialDevices = readSerialDevices(ini);
    // Folders are laid over the start values one kind at a time, whereas the serial devices above
    // are replaced as a whole.
    for (const FileKind kind : kFileKinds) {
        const auto folder = ini.getString(kFileFolders, fileFolderKey(kind));
        if (folder && !folder->empty()) v.fileFolders[kind] = *folder;
    }
    v.recentParameterFiles.clear();
    for (std::size_t i = 1; i <= kMaxRecentParameterFiles; ++i) {
        const auto path = ini.getString(kRecentFiles, recentKey(i));
        if (path && !path->empty()) v.recentParameterFiles.push_back(*path);
    }
    return v;
}

ConfigurationRead readConfigurationFile(const std::string& path,
                                        const ConfigurationValues& startValues) {
    IniDocument ini;
    const FileOutcome outcome = readIniFile(path, ini);
    if (outcome.ok())
        return {configurationFromIni(ini, startValues), ConfigurationSource::File, {}};

    // Only these three settings come from the caller after a failed read; the others keep the
    // defaults of ConfigurationValues.
    ConfigurationRead result;
    result.values.hardwareType = startValues.hardwareType;
    result.values.verifyWrites = startValues.verifyWrites;
    result.values.reconnect = startValues.reconnect;
    // Any failure other than a missing file, including one that is too large, counts as
    // unreadable.
    result.source = outcome.failure == FileOutcome::Failure::Missing
                        ? ConfigurationSource::Missing
                        : ConfigurationSource::Unreadable;
    result.message = outcome.message;
    return result;
}

IniDocument configurationToIni(const ConfigurationValues& values) {
    IniDocument ini;
    ini.putInt(kConnection, "COMM TYPE", static_cast<long long>(values.linkKind));
    ini.putInt(kConnection, "RS232 PORT", values.comPort);
    ini.putInt(kConnection, "RS232 BAUDRATE", values.baudIndex);
    ini.putString(kConnection, "IP ADDRESS", values.ipAddress);
    ini.putString(kConnection, "PORT NUMBER", values.portNumberText);

    // The count written matches the number of keys that follow, which is what the reader's loop
    // relies on.
    const std::size_t n = std::min(values.addressList.size(), kMaxAddressListEntries);
    ini.putInt(kAddresses, "LIST ITEMS", static_cast<long long>(n));
    for (std::size_t i = 1; i <= n; ++i)
        ini.putString(kAddresses, addressKey(i), values.addressList[i - 1]);

    if (values.panel) {
        const PanelPlacement& p = *values.panel;
        ini.putInt(kApplication, "Panel max", p.maximized ? 1 : 0);
        if (p.position) {
            ini.putInt(kApplication, "Panel pos. x", p.position->x);
            ini.putInt(kApplication, "Panel pos. y", p.position->y);
        }
        if (p.size) {
            ini.putInt(kApplication, "Panel width", p.size->width);
            ini.putInt(kApplication, "Panel height", p.size->height);
        }
    }

    // A type outside 1 to 3 is stored as 0.
    const bool knownType = values.hardwareType >= 1 && values.hardwareType <= 3;
    ini.putInt(kHardwareInfo, "Hardware-Type", knownType ? values.hardwareType : 0);
    // A switch that is off leaves no key, so on the next read it takes the caller's start value.
    if (values.verifyWrites) ini.putInt(kOptions, kVerifyWrites, 1);
    if (values.reconnect) ini.putInt(kOptions, kReconnect, 1);
    if (!values.hwInfoAccessText.empty()) {
        // A text that parses is written as a number without its surrounding blanks; any other text
        // goes back unchanged as a string.
        if (parseAccessValue(values.hwInfoAccessText))
            ini.putNumberText(kOptions, kHwInfoAccess, trimIni(values.hwInfoAccessText));
        else
            ini.putString(kOptions, kHwInfoAccess, values.hwInfoAccessText);
    }
    // Ports outside 1 to 255 are left out, since readSerialDevices would not ask for them.
    for (const auto& [port, device] : values.serialDevices.devices)
        if (port >= 1 && port <= kMaxComPort) ini.putString(kSerialDevices, comKey(port), device);
    for (const auto& [kind, folder] : values.fileFolders)
        if (!folder.empty()) ini.putString(kFileFolders, fileFolderKey(kind), folder);
    // When there are more paths than the limit, the ones at the end of the list are dropped.
    const std::size_t recent =
        std::min(values.recentParameterFiles.size(), kMaxRecentParameterFiles);
    for (std::size_t i = 1; i <= recent; ++i)
        ini.putString(kRecentFiles, recentKey(i), values.recentParameterFiles[i - 1]);
    return ini;
}

FileOutcome writeConfigurationFile(const std::string& path, const ConfigurationValues& values) {
    return writeIniFile(path, configurationToIni(values));
}

}  // namespace kavrel
