/*
 * Pins how configuration INI text becomes a ConfigurationValues, how that is written back, and
 * what a file read reports when there is nothing usable on disk. Most tests pass short INI text
 * through the fromText helper, which lays the parsed keys over a set of start values, so an
 * ignored key is seen as an unchanged start value. The write side goes through configurationToIni
 * and is compared as text or read back. The file tests work in a TempDir and also check the
 * reported source, because a missing or unreadable file treats the start values differently from a
 * file that merely lacks keys.
 */
#include "core/files/configuration_file.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::TempDir;
using testing::writeBytes;

// With no start given, the keys are laid over default-constructed values, so a refused line leaves
// the plain defaults in the result.
ConfigurationValues fromText(const std::string& text, const ConfigurationValues& start = {}) {
    return configurationFromIni(IniDocument::fromText(text), start);
}

// The defaults are RS232, port 1 and baud index 4, so a row that expects 1 and 4 with a bad number
// shows a refusal, not a clamp: port 256 gives 1, not 255. The accepted ranges are 0..1 for COMM
// TYPE, 1..255 for the port and 0..4 for the baud index.
TEST(ConfigurationFile, ConnectionIntegersAreAcceptedOnlyInRange) {
    struct Case {
        const char* line;
        LinkKind kind;
        std::uint16_t port;
        std::uint16_t baud;
    } cases[] = {
        {"COMM TYPE = 1", LinkKind::Tcp, 1, 4},
        {"COMM TYPE = 0", LinkKind::Rs232, 1, 4},
        {"COMM TYPE = 2", LinkKind::Rs232, 1, 4},
        {"COMM TYPE = -1", LinkKind::Rs232, 1, 4},
        {"RS232 PORT = 0", LinkKind::Rs232, 1, 4},
        {"RS232 PORT = 256", LinkKind::Rs232, 1, 4},
        {"RS232 PORT = 255", LinkKind::Rs232, 255, 4},
        {"RS232 PORT = 7", LinkKind::Rs232, 7, 4},
        {"RS232 PORT = COM3", LinkKind::Rs232, 1, 4},
        {"RS232 BAUDRATE = 5", LinkKind::Rs232, 1, 4},
        {"RS232 BAUDRATE = 0", LinkKind::Rs232, 1, 0},
        {"rs232 baudrate = 2", LinkKind::Rs232, 1, 2},
    };
    for (const Case& c : cases) {
        // One line per document, yet all three fields are compared, so a key that spilled into a
        // neighbouring field would fail too.
        const ConfigurationValues v = fromText(std::string("[CONNECTION]\n") + c.line + "\n");
        EXPECT_EQ(v.linkKind, c.kind) << c.line;
        EXPECT_EQ(v.comPort, c.port) << c.line;
        EXPECT_EQ(v.baudIndex, c.baud) << c.line;
    }
}

// Absent keys are handled in two ways. Link kind, COM port and hardware type keep what the caller
// passed in, while the texts and the address list are reset: the address to empty, the port number
// to "5000", the list to no entries. Each start value here differs from its default so that the
// two can be told apart.
TEST(ConfigurationFile, MissingKeysKeepStartValuesAndTextsGetTheirDefaults) {
    ConfigurationValues start;
    start.linkKind = LinkKind::Tcp;
    start.comPort = 9;
    start.ipAddress = "old";
    start.portNumberText = "6000";
    start.hardwareType = 2;
    start.addressList = {"stale"};
    const ConfigurationValues v = fromText("[CONNECTION]\n", start);
    EXPECT_EQ(v.linkKind, LinkKind::Tcp);
    EXPECT_EQ(v.comPort, 9);
    EXPECT_EQ(v.ipAddress, "");
    EXPECT_EQ(v.portNumberText, "5000");
    EXPECT_EQ(v.hardwareType, 2);
    EXPECT_TRUE(v.addressList.empty());
    EXPECT_FALSE(v.panel.has_value());

    // An overlong address is cut, not refused: 300 characters come back as the first 259. The port
    // number is a text field and is accepted without quotes.
    const ConfigurationValues cut = fromText("[CONNECTION]\nIP ADDRESS = \"" +
                                             std::string(300, 'a') + "\"\nPORT NUMBER = 5001\n");
    EXPECT_EQ(cut.ipAddress, std::string(259, 'a'));
    EXPECT_EQ(cut.portNumberText, "5001");
}

TEST(ConfigurationFile, AddressListIsCappedAndSkipsMissingEntries) {
    std::string twelve = "[IP ADDRESSES]\nLIST ITEMS = 12\n";
    for (int i = 1; i <= 12; ++i)
        twelve += "IP ADDR " + std::to_string(i) + " = \"10.0.0." + std::to_string(i) + "\"\n";
    // LIST ITEMS asks for 12 and all 12 keys exist, but reading stops after the tenth, so the last
    // entry is 10.0.0.10.
    const ConfigurationValues capped = fromText(twelve);
    ASSERT_EQ(capped.addressList.size(), 10u);
    EXPECT_EQ(capped.addressList.front(), "10.0.0.1");
    EXPECT_EQ(capped.addressList.back(), "10.0.0.10");

    IniDocument written;
    // The count of 5 covers the numbers 1 to 5, of which 3 has no key. The gap is closed up
    // instead of leaving an empty entry, so entry 4 lands at index 2 and entry 5 at index 3, cut
    // from 1100 to 1023 characters.
    written.putInt("IP ADDRESSES", "LIST ITEMS", 5);
    written.putString("IP ADDRESSES", "IP ADDR 1", "a");
    written.putString("IP ADDRESSES", "IP ADDR 2", "b");
    written.putString("IP ADDRESSES", "IP ADDR 4", "d");
    written.putString("IP ADDRESSES", "IP ADDR 5", std::string(1100, 'e'));
    const ConfigurationValues gap = fromText(written.toText());
    ASSERT_EQ(gap.addressList.size(), 4u);
    EXPECT_EQ(gap.addressList[2], "d");
    EXPECT_EQ(gap.addressList[3], std::string(1023, 'e'));

    // LIST ITEMS decides how many entries are looked for. Without it, or with a negative count,
    // the list stays empty even though IP ADDR 1 is there.
    EXPECT_TRUE(fromText("[IP ADDRESSES]\nIP ADDR 1 = a\n").addressList.empty());
    EXPECT_TRUE(fromText("[IP ADDRESSES]\nLIST ITEMS = -3\nIP ADDR 1 = a\n").addressList.empty());
}

TEST(ConfigurationFile, PanelPlacementNeedsPanelMaxAndKeyPairs) {
    const std::string all =
        "Panel pos. x = 10\nPanel pos. y = 20\nPanel width = 800\nPanel height = 600\n";
    // A maximized panel carries no position, although both position keys are in the text.
    const auto maximized = fromText("[APPLICATION]\nPanel max = 1\n" + all).panel;
    ASSERT_TRUE(maximized.has_value());
    EXPECT_TRUE(maximized->maximized);
    EXPECT_FALSE(maximized->position.has_value());

    // With Panel max = 0 the same four keys are taken up as one position and one size.
    const auto normal = fromText("[APPLICATION]\nPanel max = 0\n" + all).panel;
    ASSERT_TRUE(normal.has_value());
    EXPECT_FALSE(normal->maximized);
    ASSERT_TRUE(normal->position && normal->size);
    EXPECT_EQ(normal->position->x, 10);
    EXPECT_EQ(normal->position->y, 20);
    EXPECT_EQ(normal->size->width, 800);
    EXPECT_EQ(normal->size->height, 600);

    // Panel max is the key that makes a placement exist at all; the four coordinates alone give
    // none.
    EXPECT_FALSE(fromText("[APPLICATION]\n" + all).panel.has_value());

    // Position and size are judged separately, each as a pair. Panel pos. y is absent here, so the
    // lone x is dropped, while the complete width and height still count.
    const auto half = fromText(
                          "[APPLICATION]\nPanel max = 0\nPanel pos. x = 10\nPanel width = 8\n"
                          "Panel height = 6\n")
                          .panel;
    ASSERT_TRUE(half.has_value());
    EXPECT_FALSE(half->position.has_value());
    EXPECT_TRUE(half->size.has_value());
}

TEST(ConfigurationFile, WrittenInTableOrderAndReadBackUnchanged) {
    ConfigurationValues v;
    v.linkKind = LinkKind::Tcp;
    v.comPort = 3;
    v.baudIndex = 2;
    v.ipAddress = "192.0.2.5";
    v.portNumberText = "5000";
    v.addressList = {"192.0.2.5", "sensor-a"};
    v.panel = PanelPlacement{false, PanelPoint{15, 25}, PanelSize{1024, 768}};
    v.hardwareType = 3;
    // The whole text is compared, so this fixes the section order, the key order, the CRLF line
    // ends and the blank line after each section. Strings are written in quotes and integers bare.
    // Any change to the layout has to be made here as well.
    EXPECT_EQ(configurationToIni(v).toText(),
              "[CONNECTION]\r\nCOMM TYPE = 1\r\nRS232 PORT = 3\r\nRS232 BAUDRATE = 2\r\n"
              "IP ADDRESS = \"192.0.2.5\"\r\nPORT NUMBER = \"5000\"\r\n\r\n"
              "[IP ADDRESSES]\r\nLIST ITEMS = 2\r\nIP ADDR 1 = \"192.0.2.5\"\r\n"
              "IP ADDR 2 = \"sensor-a\"\r\n\r\n"
              "[APPLICATION]\r\nPanel max = 0\r\nPanel pos. x = 15\r\nPanel pos. y = 25\r\n"
              "Panel width = 1024\r\nPanel height = 768\r\n\r\n"
              "[HARDWAREINFO]\r\nHardware-Type = 3\r\n\r\n");

    TempDir dir;
    const std::string path = dir.file("KAVREL-Zezir.ini");
    ASSERT_TRUE(writeConfigurationFile(path, v).ok());
    // Reading starts from default values, so whatever matches v below can only have come from the
    // file.
    const ConfigurationRead back = readConfigurationFile(path, ConfigurationValues{});
    EXPECT_EQ(back.source, ConfigurationSource::File);
    EXPECT_EQ(back.values.linkKind, v.linkKind);
    EXPECT_EQ(back.values.comPort, v.comPort);
    EXPECT_EQ(back.values.baudIndex, v.baudIndex);
    EXPECT_EQ(back.values.ipAddress, v.ipAddress);
    EXPECT_EQ(back.values.addressList, v.addressList);
    ASSERT_TRUE(back.values.panel && back.values.panel->position && back.values.panel->size);
    EXPECT_EQ(back.values.panel->size->height, 768);
    EXPECT_EQ(back.values.hardwareType, 0) << "Hardware-Type is written, never read";

    // Type 3 was written as it stood above, but 7 is written as 0. The list of 14 is cut to ten on
    // writing, and LIST ITEMS gives the number of entries really written, not the length of the
    // list in memory.
    v.hardwareType = 7;
    v.addressList.assign(14, "x");
    const std::string text = configurationToIni(v).toText();
    EXPECT_NE(text.find("Hardware-Type = 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("LIST ITEMS = 10\r\n"), std::string::npos);
    EXPECT_EQ(text.find("IP ADDR 11"), std::string::npos);
}

TEST(ConfigurationFile, VerifyWritesIsOffByDefaultAndWrittenOnlyWhenOn) {
    ConfigurationValues v;
    EXPECT_FALSE(v.verifyWrites);
    // With the option off the OPTIONS section is left out altogether, not written with a 0.
    EXPECT_FALSE(configurationToIni(v).hasSection("OPTIONS"));

    v.verifyWrites = true;
    const std::string text = configurationToIni(v).toText();
    EXPECT_NE(text.find("[OPTIONS]\r\nVERIFY WRITES = 1\r\n"), std::string::npos) << text;
    EXPECT_TRUE(fromText(text).verifyWrites);

    // The start value is on, because with the default of off a kept value would look the same as
    // one read as 0.
    ConfigurationValues on;
    on.verifyWrites = true;
    EXPECT_FALSE(fromText("[OPTIONS]\nverify writes = 0\n", on).verifyWrites);
    // No section, no key, a number other than 0 or 1 and a word that is no number each leave the
    // start value alone.
    for (const char* kept :
         {"", "[OPTIONS]\n", "[OPTIONS]\nVERIFY WRITES = 2\n", "[OPTIONS]\nVERIFY WRITES = yes\n"})
        EXPECT_TRUE(fromText(kept, on).verifyWrites) << kept;

    TempDir dir;
    // A missing file puts the link settings back to their defaults, but this option keeps its
    // start value.
    EXPECT_TRUE(readConfigurationFile(dir.file("none.ini"), on).values.verifyWrites);
}

TEST(ConfigurationFile, ReconnectIsOffByDefaultReadBackAndWrittenOnlyWhenOn) {
    ConfigurationValues v;
    EXPECT_FALSE(v.reconnect);
    EXPECT_FALSE(configurationToIni(v).hasSection("OPTIONS"));
    // A file of a program that knew no such option reads as off.
    EXPECT_FALSE(fromText("[OPTIONS]\nVERIFY WRITES = 1\n").reconnect);

    v.reconnect = true;
    v.verifyWrites = true;
    const std::string text = configurationToIni(v).toText();
    // Both keys share one section, and the search text spans them, so VERIFY WRITES must come
    // directly before RECONNECT.
    EXPECT_NE(text.find("[OPTIONS]\r\nVERIFY WRITES = 1\r\nRECONNECT = 1\r\n"), std::string::npos)
        << text;
    const ConfigurationValues back = fromText(text);
    EXPECT_TRUE(back.reconnect);
    EXPECT_TRUE(back.verifyWrites);

    ConfigurationValues on;
    on.reconnect = true;
    EXPECT_FALSE(fromText("[OPTIONS]\nreconnect = 0\n", on).reconnect);
    // The same rule as for VERIFY WRITES: 2 and "yes" are ignored, so an option that was on stays
    // on.
    for (const char* kept : {"", "[OPTIONS]\nRECONNECT = 2\n", "[OPTIONS]\nRECONNECT = yes\n"})
        EXPECT_TRUE(fromText(kept, on).reconnect) << kept;
    TempDir dir;
    EXPECT_TRUE(readConfigurationFile(dir.file("none.ini"), on).values.reconnect);
}

TEST(ConfigurationFile, SerialDevicesMapComPortsAndAreWrittenOnlyWhenSome) {
    EXPECT_FALSE(configurationToIni({}).hasSection("SERIAL DEVICES"));
    // The port number comes from the key name, whose case does not matter. COM3 is dropped for its
    // empty device, and COM0 and COM256 for lying just outside 1..255, which leaves ports 2 and 7.
    const ConfigurationValues read = fromText(
        "[SERIAL DEVICES]\nCOM7 = \"/dev/ttyUSB0\"\ncom2 = /dev/ttyACM1\nCOM3 = \"\"\n"
        "COM0 = /dev/null\nCOM256 = /dev/null\n");
    EXPECT_EQ(read.serialDevices.devices,
              (std::map<int, std::string>{{2, "/dev/ttyACM1"}, {7, "/dev/ttyUSB0"}}));
    EXPECT_EQ(fromText(configurationToIni(read).toText()).serialDevices, read.serialDevices);
}

TEST(ConfigurationFile, RecentParameterFilesKeepTheirOrderSkipGapsAndStopAtTen) {
    EXPECT_FALSE(configurationToIni({}).hasSection("RECENT PARAMETER FILES"));
    // FILE 2 stands before FILE 1 on purpose: the order of the result follows the number in the
    // key, not the place of the line.
    std::string text =
        "[RECENT PARAMETER FILES]\nFILE 2 = \"/b.ini\"\nfile 1 = /a.ini\n"
        "FILE 3 = \"\"\n";
    for (int i = 4; i <= 12; ++i)
        text += "FILE " + std::to_string(i) + " = /f" + std::to_string(i) + ".ini\n";
    const ConfigurationValues read = fromText(text);
    // Nine names, not ten. The limit applies to the key numbers 1 to 10, and the empty FILE 3 uses
    // up its number without giving an entry; FILE 11 and FILE 12 are not reached.
    const std::vector<std::string> wanted = {"/a.ini",  "/b.ini",  "/f4.ini", "/f5.ini", "/f6.ini",
                                             "/f7.ini", "/f8.ini", "/f9.ini", "/f10.ini"};
    EXPECT_EQ(read.recentParameterFiles, wanted);
    ConfigurationValues many;
    // Twelve names go in and the first ten survive, so the tail of the list is what gets dropped.
    for (int i = 1; i <= 12; ++i) many.recentParameterFiles.push_back("/m" + std::to_string(i));
    const ConfigurationValues back = fromText(configurationToIni(many).toText());
    ASSERT_EQ(back.recentParameterFiles.size(), kMaxRecentParameterFiles);
    EXPECT_EQ(back.recentParameterFiles.front(), "/m1");
    EXPECT_EQ(back.recentParameterFiles.back(), "/m10");
}

// A refused text gives the default value, never a part of the number: "12ab" is not read as 12.
// Digits must fill the whole text, signs are refused even in "+12", and the value has to fit 16
// bits, so 65535 passes while 65536 and 0x10000 do not. Quotes around the number are allowed.
TEST(ConfigurationFile, AccessValueIsReadHexOrDecimalAndAbsentMeansTheShippedDefault) {
    struct Case {
        const char* text;  // nullptr: no key at all
        std::uint16_t value;
    } cases[] = {
        {nullptr, kDefaultHwInfoAccessValue},
        {"0x1234", 0x1234},
        {"0X00ff", 0x00FF},
        {"4660", 4660},
        {"\"0x2B\"", 0x2B},
        {"0", 0},
        {"0xFFFF", 0xFFFF},
        {"65535", 65535},
        {"65536", kDefaultHwInfoAccessValue},
        {"0x10000", kDefaultHwInfoAccessValue},
        {"-1", kDefaultHwInfoAccessValue},
        {"+12", kDefaultHwInfoAccessValue},
        {"0x", kDefaultHwInfoAccessValue},
        {"12ab", kDefaultHwInfoAccessValue},
        {"0x12G4", kDefaultHwInfoAccessValue},
        {"access", kDefaultHwInfoAccessValue},
    };
    for (const Case& c : cases) {
        const std::string text =
            c.text ? std::string("[OPTIONS]\nHWINFO ACCESS = ") + c.text + "\n" : "[OPTIONS]\n";
        EXPECT_EQ(fromText(text).hwInfoAccessValue, c.value) << text;
    }
    EXPECT_EQ(fromText("[options]\nhwinfo access = 0x77\n").hwInfoAccessValue, 0x77);
    EXPECT_EQ(fromText("[CONNECTION]\nHWINFO ACCESS = 0x77\n").hwInfoAccessValue,
              kDefaultHwInfoAccessValue)
        << "the key belongs to OPTIONS";
}

// What the program writes, read at start-up and written at close with nothing changed, comes
// back byte for byte: the access key stays as the user wrote it and is never added.
TEST(ConfigurationFile, UnchangedFileIsWrittenBackAsItWas) {
    // Hardware-Type is 0 here because the key is not read: the value written back comes from the
    // start values, where it is 0.
    const std::string written =
        "[CONNECTION]\r\nCOMM TYPE = 1\r\nRS232 PORT = 3\r\nRS232 BAUDRATE = 2\r\n"
        "IP ADDRESS = \"192.0.2.5\"\r\nPORT NUMBER = \"5000\"\r\n\r\n"
        "[IP ADDRESSES]\r\nLIST ITEMS = 1\r\nIP ADDR 1 = \"192.0.2.5\"\r\n\r\n"
        "[APPLICATION]\r\nPanel max = 0\r\nPanel pos. x = 15\r\nPanel pos. y = 25\r\n"
        "Panel width = 1024\r\nPanel height = 768\r\n\r\n"
        "[HARDWAREINFO]\r\nHardware-Type = 0\r\n\r\n";
    // The spellings differ in letter case, in number base and, in the last one, in being no number
    // at all. Writing the parsed value back could not reproduce them, so the original text has to
    // travel with the values.
    const std::string cases[] = {
        written,
        written + "[OPTIONS]\r\nHWINFO ACCESS = 0x5a3c\r\n\r\n",
        written + "[OPTIONS]\r\nHWINFO ACCESS = 4660\r\n\r\n",
        written + "[OPTIONS]\r\nVERIFY WRITES = 1\r\nHWINFO ACCESS = 0x5A3C\r\n\r\n",
        written + "[OPTIONS]\r\nHWINFO ACCESS = \"no number\"\r\n\r\n",
    };
    TempDir dir;
    const std::string path = dir.file("KAVREL-Zezir.ini");
    for (const std::string& text : cases) {
        writeBytes(path, text);
        const ConfigurationRead read = readConfigurationFile(path, ConfigurationValues{});
        ASSERT_EQ(read.source, ConfigurationSource::File);
        ASSERT_TRUE(writeConfigurationFile(path, read.values).ok());
        EXPECT_EQ(testing::readBytes(path), text);
    }
}

TEST(ConfigurationFile, MissingAndUnreadableFilesGiveTheLinkDefaults) {
    TempDir dir;
    ConfigurationValues start;
    start.linkKind = LinkKind::Tcp;
    start.comPort = 12;
    start.hardwareType = 1;

    // Tcp and port 12 do not survive a missing file: the link goes back to RS232, port 1 and baud
    // index 4. The hardware type is no link setting and keeps its start value of 1.
    const ConfigurationRead missing = readConfigurationFile(dir.file("none.ini"), start);
    EXPECT_EQ(missing.source, ConfigurationSource::Missing);
    EXPECT_EQ(missing.values.linkKind, LinkKind::Rs232);
    EXPECT_EQ(missing.values.comPort, 1);
    EXPECT_EQ(missing.values.baudIndex, 4);
    EXPECT_EQ(missing.values.portNumberText, "5000");
    EXPECT_EQ(missing.values.hardwareType, 1);

    // The path of a directory stands in for a file that exists but cannot be read.
    const ConfigurationRead unreadable = readConfigurationFile(dir.path().string(), start);
    EXPECT_EQ(unreadable.source, ConfigurationSource::Unreadable);
    EXPECT_FALSE(unreadable.message.empty());
    EXPECT_EQ(unreadable.values.comPort, 1);

    // Damaged text is read for what it holds; the values it lacks keep their start values.
    const std::string damaged = dir.file("damaged.ini");
    writeBytes(damaged, std::string("\xff[CONNECTION\n=\n"));
    const ConfigurationRead junk = readConfigurationFile(damaged, start);
    EXPECT_EQ(junk.source, ConfigurationSource::File);
    EXPECT_EQ(junk.values.comPort, 12);

    // A binary file is no configuration at all: not read, so that it is not replaced either.
    const std::string binary = dir.file("binary.ini");
    // The explicit length of 16 is needed, since the leading zero byte would otherwise end the
    // string at once. That byte is the only difference from the damaged text above, and it turns
    // the source from File into Unreadable.
    writeBytes(binary, std::string("\0\xff[CONNECTION\n=\n", 16));
    const ConfigurationRead notText = readConfigurationFile(binary, start);
    EXPECT_EQ(notText.source, ConfigurationSource::Unreadable);
    EXPECT_NE(notText.message.find("not a text file"), std::string::npos) << notText.message;
    EXPECT_EQ(notText.values.comPort, 1);
}

}  // namespace
}  // namespace kavrel
