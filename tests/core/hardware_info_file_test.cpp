/*
 * Checks the text form of the hardware information, from the raw block up to the file on disk. The
 * block becomes one long hexadecimal string, which the INI writer splits into numbered pieces
 * after the general section, and the parameter sections follow. The tests compare the beginning
 * literally, read the text back to check the rest, and finally write a file.
 */
#include "core/files/hardware_info_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/config/byte_view.h"
#include "core/protocol/hardware_record.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

// The bytes count up and start again at 0 after 255, so a swapped or shifted word shows in the
// text. The first two are set to give the word 0x1234.
HardwareInfo sampleInfo() {
    HardwareInfo info;
    for (std::size_t i = 0; i < info.block.size(); ++i)
        info.block[i] = static_cast<std::uint8_t>(i);
    info.block[0] = 0x34;
    info.block[1] = 0x12;
    info.productName = "KAVREL-Zezir";
    info.buildText = "Build: V2.1.1  02/Dec/2016";
    info.firmwareInfo = "KAVREL \"FW\" 214";
    info.serialNumber = 1234;
    return info;
}

// Bytes 0x34, 0x12 become "1234", and the next pairs 02 03 and 04 05 become "0302" and "0504". The
// last pair, 0xFE and 0xFF, ends the text as "FFFE".
TEST(HardwareInfoFile, DataTextIsFourUpperCaseDigitsPerLittleEndianWord) {
    const HardwareInfo info = sampleInfo();
    const std::string data = hardwareInfoDataText(info.block);
    ASSERT_EQ(data.size(), 1024u);
    EXPECT_EQ(data.substr(0, 12), "123403020504");
    EXPECT_EQ(data.substr(1020), "FFFE");
}

TEST(HardwareInfoFile, GeneralInfoDataPiecesThenParameterSections) {
    HardwareInfo info = sampleInfo();
    // Both bytes 0xFF must be read as a signed 16 bit number, so the file shows -1 and not 65535.
    const std::uint8_t serialBytes[2] = {0xFF, 0xFF};
    HardwareRecord record;
    std::memcpy(&record.serialNumber, serialBytes, 2);
    info.serialNumber = record.serialNumber;
    SensorConfiguration config;
    config.paramSet(1).power = 321;

    const std::string text = hardwareInfoToIni(info, config).toText();
    const std::string general =
        "[GENERAL INFO]\r\n"
        "FILE TYPE: = \"Hardware Initial File\"\r\n"
        "ZEZIR VERSION: = \"KAVREL-Zezir Build: V2.1.1  02/Dec/2016\"\r\n"
        "FIRMWARE VERSION: = \"KAVREL \\\"FW\\\" 214\"\r\n"
        "SER-NO: = -1\r\n\r\n"
        "[HARDWARE INFO]\r\n"
        "DATA Line0001 = \"1234";
    EXPECT_EQ(text.substr(0, general.size()), general);

    const IniDocument ini = IniDocument::fromText(text);
    ASSERT_GE(ini.sections().size(), 3u);
    EXPECT_EQ(ini.sections()[2].name, "PSET0");
    // Two general sections come first, then 44 sections of the sensor configuration.
    EXPECT_EQ(ini.sections().size(), 2u + 44u);
    EXPECT_EQ(ini.getInt("PSET1", "Power").value, 321);
    EXPECT_EQ(ini.getString("HARDWARE INFO", "DATA"), hardwareInfoDataText(info.block));
    EXPECT_NE(text.find("DATA Line0013 = \""), std::string::npos);
    EXPECT_EQ(text.find("DATA Line0014"), std::string::npos);
    // The searched text is 17 characters long, so this is where the value starts. 1024 characters
    // make twelve pieces of 80 and a thirteenth of 64.
    const std::size_t last = text.find("DATA Line0013 = \"") + 17;
    EXPECT_EQ(text.find('"', last) - last, 64u);
}

TEST(HardwareInfoFile, WritingReplacesAndReportsFailure) {
    testing::TempDir dir;
    const std::string path = dir.file("HardwareInfoFile.ini");
    testing::writeBytes(path, "old");
    ASSERT_TRUE(writeHardwareInfoFile(path, sampleInfo(), SensorConfiguration{}).ok());
    EXPECT_EQ(testing::readBytes(path).substr(0, 15), "[GENERAL INFO]\r");
    // The folder "gone" does not exist; it must be reported and not created.
    EXPECT_FALSE(writeHardwareInfoFile(dir.file("gone/x.ini"), sampleInfo(), {}).ok());
}

}  // namespace
}  // namespace kavrel
