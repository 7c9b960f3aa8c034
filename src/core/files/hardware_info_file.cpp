/*
 * Builds the hardware-information document from a sensor's data block, its texts and its
 * configuration, then hands it to the INI writer. Sections appear in the file in the order they
 * are put here, so the parameter sections follow the two written first.
 */
#include "core/files/hardware_info_file.h"

#include "core/config/parameter_file.h"

namespace kavrel {

std::string hardwareInfoDataText(std::span<const std::uint8_t, kHwInfoBlockSize> block) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * kHwInfoBlockSize);
    for (std::size_t i = 0; i < block.size(); i += 2) {
        // The low byte comes first: bytes 0x34, 0x12 make 0x1234 and print as "1234".
        const unsigned word = block[i] | (block[i + 1] << 8);
        for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kDigits[(word >> shift) & 0xF]);
    }
    return text;
}

IniDocument hardwareInfoToIni(const HardwareInfo& info, const SensorConfiguration& config) {
    IniDocument ini;
    ini.putString("GENERAL INFO", "FILE TYPE:", "Hardware Initial File");
    ini.putString("GENERAL INFO", "ZEZIR VERSION:", info.productName + " " + info.buildText);
    ini.putString("GENERAL INFO", "FIRMWARE VERSION:", info.firmwareInfo);
    ini.putInt("GENERAL INFO", "SER-NO:", info.serialNumber);
    // The 1024 digits exceed IniDocument::kPieceLength, so toText writes them as 13 numbered
    // pieces, the last with 64 digits.
    ini.putString("HARDWARE INFO", "DATA", hardwareInfoDataText(info.block));
    writeParameterSections(ini, config);
    return ini;
}

FileOutcome writeHardwareInfoFile(const std::string& path, const HardwareInfo& info,
                                  const SensorConfiguration& config) {
    return writeIniFile(path, hardwareInfoToIni(info, config));
}

}  // namespace kavrel
