#include "sim/eeprom_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "sim/sensor_memory.h"

namespace kavrel::sim {

EepromLoad loadEepromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return {};
        return {std::nullopt, "cannot read EEPROM file " + path + ": " + std::strerror(errno)};
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto eeprom = eepromFromImage(bytes);
    if (!eeprom) return {std::nullopt, "EEPROM file " + path + " is not a kavrel-sim EEPROM image"};
    return {eeprom, {}};
}

std::string saveEepromFile(const std::string& path, const SensorConfiguration& eeprom) {
    const std::string temp = path + ".tmp";
    const auto image = eepromImage(eeprom);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.flush();
        if (!out) return "cannot write EEPROM file " + temp;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return "cannot replace EEPROM file " + path + ": " + std::strerror(errno);
    return {};
}

}  // namespace kavrel::sim
