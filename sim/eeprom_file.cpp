/*
 * Keeps a sensor configuration in an image file between runs. Loading reads the file up to a size
 * limit and decodes it; saving encodes the configuration, writes a temporary file and renames it
 * over the old one.
 */
#include "sim/eeprom_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/files/file_access.h"
#include "sim/sensor_memory.h"

namespace kavrel::sim {

namespace {

// An image holds both configurations, some kilobytes; a file far larger is none of ours.
constexpr std::size_t kMaxEepromFileBytes = 1024 * 1024;

}  // namespace

EepromLoad loadEepromFile(const std::string& path) {
    std::string text;
    const FileOutcome read = readBoundedFile(path, kMaxEepromFileBytes, text);
    // Both fields stay empty here, so a caller can tell a file not yet made from an unusable one.
    if (read.failure == FileOutcome::Failure::Missing) return {};
    if (!read.ok()) return {std::nullopt, "cannot read EEPROM file " + path + ": " + read.reason};
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto eeprom = eepromFromImage(bytes);
    if (!eeprom) return {std::nullopt, "EEPROM file " + path + " is not a kavrel-sim EEPROM image"};
    return {eeprom, {}};
}

std::string saveEepromFile(const std::string& path, const SensorConfiguration& eeprom) {
    const std::string temp = path + ".tmp";
    const auto image = eepromImage(eeprom);
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        // Buffered bytes go out now, so that a full disk shows in the stream's state while the old
        // file is still in place.
        out.flush();
        if (!out) return "cannot write EEPROM file " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return "cannot replace EEPROM file " + path + ": " + std::strerror(errno);
    return {};
}

}  // namespace kavrel::sim
