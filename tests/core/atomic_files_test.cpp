// A write of each file the program keeps, stopped at any point, leaves the old file whole and no
// temporary file beside it; the next write that can finish replaces the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/config/parameter_file.h"
#include "core/files/configuration_file.h"
#include "core/files/hardware_info_file.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::readBytes;
using testing::TempDir;

// A configuration per seed; two seeds give parameter sections that differ throughout.
SensorConfiguration configuration(std::uint16_t seed) {
    // Fields not set below come out the same for both seeds, so two files can differ only through
    // the seed.
    SensorConfiguration config{};
    for (int set = 0; set < 2; ++set) {
        config.paramSet(set).power = static_cast<std::uint16_t>(seed + set);
        // The remainder keeps the mode within 0..16: seed 7 gives 7 and seed 1234 gives 10.
        config.paramSet(set).calcMode = static_cast<std::uint16_t>(seed % 17);
        // The same row differs between two seeds by the distance of the seeds, so the teach
        // sections differ in each row and not only in the first.
        for (std::size_t row = 0; row < config.teachTable(set).rows.size(); ++row)
            config.teachTable(set).rows[row].frequency = static_cast<std::uint16_t>(seed + row);
    }
    return config;
}

FileOutcome writeParameters(const std::string& path, std::uint16_t seed) {
    return saveParameterFile(path, configuration(seed));
}

// The two seeds of the test part in each seeded value: 7 is odd and gives Tcp, COM port 8, port
// text 5007 and hardware type 3, while 1234 gives Rs232, COM port 3, port text 6234 and hardware
// type 2.
FileOutcome writeConfiguration(const std::string& path, std::uint16_t seed) {
    ConfigurationValues values;
    values.linkKind = seed % 2 ? LinkKind::Tcp : LinkKind::Rs232;
    values.comPort = static_cast<std::uint16_t>(1 + seed % 8);
    values.ipAddress = "192.168.0." + std::to_string(seed % 250);
    values.portNumberText = std::to_string(5000 + seed);
    values.addressList = {"10.0.0.1", "10.0.0." + std::to_string(seed % 250)};
    values.panel = PanelPlacement{false, PanelPoint{seed, 20}, PanelSize{800, 600}};
    values.hardwareType = static_cast<std::uint16_t>(seed % 4);
    return writeConfigurationFile(path, values);
}

FileOutcome writeHardwareInfo(const std::string& path, std::uint16_t seed) {
    HardwareInfo info;
    // The cast wraps at 256, so seed 1234 starts the block at 210 and seed 7 starts it at 7.
    for (std::size_t i = 0; i < info.block.size(); ++i)
        info.block[i] = static_cast<std::uint8_t>(seed + i);
    info.productName = "KAVREL-Zezir";
    info.buildText = "Build: " + std::to_string(seed);
    info.firmwareInfo = "KAVREL-ORVAN V2.15.3 0815 X";
    info.serialNumber = static_cast<std::int16_t>(seed);
    return writeHardwareInfoFile(path, info, configuration(seed));
}

// The writers share one signature, so a single loop can put each kind of file through the same
// steps.
struct FileKind {
    const char* fileName;
    FileOutcome (*write)(const std::string& path, std::uint16_t seed);
};

// The directory is read in no fixed order, which does no harm here because the expected list holds
// a single name.
std::vector<std::string> entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    return names;
}

// The byte limit outlives the call that sets it. Lifting it in a destructor also covers an ASSERT
// that returns from the test early, which would otherwise leave later tests in this process with
// writes that fail.
struct WriteFailureOff {
    ~WriteFailureOff() { setIniWriteFailureAfterBytes(std::nullopt); }
};

TEST(AtomicFiles, AWriteStoppedAnywhereLeavesTheOldFileWhole) {
    const FileKind kinds[] = {{"KAVRELpara.ini", writeParameters},
                              {"KAVREL-Zezir.ini", writeConfiguration},
                              {"HardwareInfoFile.ini", writeHardwareInfo}};
    constexpr std::uint16_t kOld = 7, kNew = 1234;
    const WriteFailureOff restore;

    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.fileName);
        // The round before this one ended with the limit at its own file's size, which could cut
        // the reference write of the next kind short.
        setIniWriteFailureAfterBytes(std::nullopt);
        // The new file's bytes, as a write that finishes makes them.
        TempDir reference;
        ASSERT_TRUE(kind.write(reference.file(kind.fileName), kNew).ok());
        const std::string newBytes = readBytes(reference.file(kind.fileName));

        // The reference file has a directory of its own, so that this one holds nothing but the
        // file under test and a leftover shows up as a second entry.
        TempDir dir;
        const std::string path = dir.file(kind.fileName);
        ASSERT_TRUE(kind.write(path, kOld).ok());
        const std::string oldBytes = readBytes(path);
        // With equal bytes the comparison after a stopped write could not tell the old file from
        // the new one.
        ASSERT_NE(oldBytes, newBytes);
        // A file of this size keeps the four stopping points below apart from each other.
        ASSERT_GT(newBytes.size(), 100u);

        // The write stops before the first byte, right after it, halfway, and with only the last
        // byte missing.
        for (const std::size_t stopAfter :
             {std::size_t{0}, std::size_t{1}, newBytes.size() / 2, newBytes.size() - 1}) {
            SCOPED_TRACE("write stopped after " + std::to_string(stopAfter) + " of " +
                         std::to_string(newBytes.size()) + " bytes");
            setIniWriteFailureAfterBytes(stopAfter);
            const FileOutcome outcome = kind.write(path, kNew);
            EXPECT_EQ(outcome.failure, FileOutcome::Failure::WriteFailed);
            EXPECT_NE(outcome.message.find(kind.fileName), std::string::npos) << outcome.message;
            EXPECT_EQ(readBytes(path), oldBytes);
            EXPECT_EQ(entries(dir), std::vector<std::string>{kind.fileName})
                << "no temporary file may stay behind";
        }

        // Room for exactly the whole file is enough.
        setIniWriteFailureAfterBytes(newBytes.size());
        // One byte less failed just above, so the limit counts bytes that may still be written.
        // This write also follows four failed ones on the same path, which shows that they leave
        // nothing behind that blocks it.
        ASSERT_TRUE(kind.write(path, kNew).ok());
        EXPECT_EQ(readBytes(path), newBytes);
        EXPECT_EQ(entries(dir), std::vector<std::string>{kind.fileName});
    }
}

}  // namespace
}  // namespace kavrel
