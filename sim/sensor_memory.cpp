/*
 * Builds the parameter sets a new sensor starts with, and turns a SensorConfiguration into a byte
 * image and back. Both directions walk the sets in the same order, parameter set before teach
 * table, so a change to one loop needs the same change in the other. Nothing here keeps state
 * between calls.
 */
#include "sim/sensor_memory.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/config/byte_view.h"

namespace kavrel::sim {
namespace {

constexpr std::string_view kImageTag = "KAVREL-SIM-EEPROM-1\n";
// The records go in as raw bytes, so a layout change that keeps their sizes also needs a new tag.
constexpr std::size_t kImageSize =
    kImageTag.size() + kSetCount * (sizeof(ParameterSet) + sizeof(TeachTable));

}  // namespace

SensorConfiguration factoryConfiguration() {
    SensorConfiguration config;
    initParameterData(config);
    for (auto& p : config.params) {
        p.power = 600;
        p.exposureTime = 1000;
        p.calcMode = 5;
        p.maxVectorNo = 5;
        p.spectraEvalBeg = 10;
        p.spectraEvalEnd = 1270;
        p.spectraAreaSplit = 300;
        p.holdTime = 100;
        p.maxMinWindow = 16;
    }
    return config;
}

std::vector<std::uint8_t> eepromImage(const SensorConfiguration& eeprom) {
    std::vector<std::uint8_t> image(kImageTag.begin(), kImageTag.end());
    image.reserve(kImageSize);
    for (int set = 0; set < kSetCount; ++set) {
        const auto p = bytesOf(eeprom.paramSet(set));
        image.insert(image.end(), p.begin(), p.end());
        const auto t = bytesOf(eeprom.teachTable(set));
        image.insert(image.end(), t.begin(), t.end());
    }
    return image;
}

std::optional<SensorConfiguration> eepromFromImage(std::span<const std::uint8_t> image) {
    // The size test comes first because the comparison reads the tag's length from the image
    // without looking for its end. One byte too few or too many is refused.
    if (image.size() != kImageSize ||
        !std::equal(kImageTag.begin(), kImageTag.end(), image.begin(),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }))
        return std::nullopt;
    SensorConfiguration config;
    auto rest = image.subspan(kImageTag.size());
    for (int set = 0; set < kSetCount; ++set) {
        copyFromBytes(config.paramSet(set), rest.first(sizeof(ParameterSet)));
        rest = rest.subspan(sizeof(ParameterSet));
        copyFromBytes(config.teachTable(set), rest.first(sizeof(TeachTable)));
        rest = rest.subspan(sizeof(TeachTable));
    }
    return config;
}

}  // namespace kavrel::sim
