#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/config/parameter_set.h"
#include "core/ini/ini_file.h"

namespace kavrel {

inline constexpr std::size_t kHwInfoBlockSize = 512;

// What the hardware-information file records about the sensor and the program.
struct HardwareInfo {
    std::array<std::uint8_t, kHwInfoBlockSize> block{};  // reply data of order 0xC2
    std::string productName;
    std::string buildText;
    std::string firmwareInfo;
    std::int16_t serialNumber = 0;
};

// The block's 256 little-endian words, each as four upper-case hex digits: 1024 characters.
std::string hardwareInfoDataText(std::span<const std::uint8_t, kHwInfoBlockSize> block);

// "GENERAL INFO", "HARDWARE INFO" and then the parameter-file sections of both sets.
IniDocument hardwareInfoToIni(const HardwareInfo& info, const SensorConfiguration& config);

// Replaces an existing file without asking.
FileOutcome writeHardwareInfoFile(const std::string& path, const HardwareInfo& info,
                                  const SensorConfiguration& config);

}  // namespace kavrel
