#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/config/parameter_set.h"
#include "sim/scene.h"

namespace kavrel::sim {

// Five stored spectra per set: slots 0..4 belong to SET0, 5..9 to SET1.
inline constexpr int kSpectraPerSet = 5;
inline constexpr int kSpectrumSlots = kSetCount * kSpectraPerSet;
using StoredSpectrum = std::array<std::int16_t, kSpectrumBins>;

struct SensorRam {
    SensorConfiguration config;
    std::array<StoredSpectrum, kSpectrumSlots> spectra{};
};

// The sets a new sensor leaves the factory with: the program's defaults, made to see something
// (LED on, a millisecond of exposure, five active vectors, the whole spectrum evaluated).
SensorConfiguration factoryConfiguration();

// The EEPROM as it is kept in a file between runs: a tag, both parameter sets, both teach tables.
std::vector<std::uint8_t> eepromImage(const SensorConfiguration& eeprom);
// Nothing when the bytes are not such an image.
std::optional<SensorConfiguration> eepromFromImage(std::span<const std::uint8_t> image);

}  // namespace kavrel::sim
