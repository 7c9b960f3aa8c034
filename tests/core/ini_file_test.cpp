/*
 * Checks reading and writing INI files on disk, above all what remains after a failure. A failed
 * read must leave the caller's document unchanged, and a failed write must leave the old file
 * whole with no temporary beside it. To break a write halfway, the tests set a byte count after
 * which writing fails; the setting outlives the call and has to be cleared again.
 */
#include "core/ini/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kavrel {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

class IniFile : public ::testing::Test {
  protected:
    // This also runs when an ASSERT leaves a test early. Without it a failure set by one test
    // would break the writes of the next.
    void TearDown() override { setIniWriteFailureAfterBytes(std::nullopt); }

    // Hidden names are counted too, so a temporary left behind shows up in the number.
    std::size_t entriesInDir() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()));
    }

    TempDir dir;
};

TEST_F(IniFile, WrittenFileReadsBack) {
    IniDocument ini;
    ini.putInt("A", "n", 5);
    // 200 characters are more than one line holds, so the value goes through the file in pieces
    // and must come back joined.
    ini.putString("A", "s", std::string(200, 'q'));
    const std::string path = dir.file("x.ini");
    ASSERT_TRUE(writeIniFile(path, ini).ok());
    EXPECT_EQ(readBytes(path), ini.toText());
    IniDocument back;
    ASSERT_TRUE(readIniFile(path, back).ok());
    EXPECT_EQ(back.toText(), ini.toText());
    EXPECT_EQ(entriesInDir(), 1u);
}

TEST_F(IniFile, ReadFailuresAreReportedAndLeaveTheDocument) {
    // The same document goes into each of the failing reads, and its one item must still be there
    // at the end.
    IniDocument ini;
    ini.putInt("Keep", "me", 1);

    FileOutcome missing = readIniFile(dir.file("none.ini"), ini);
    EXPECT_EQ(missing.failure, FileOutcome::Failure::Missing);
    EXPECT_NE(missing.message.find("none.ini"), std::string::npos);

    EXPECT_EQ(readIniFile(dir.path().string(), ini).failure, FileOutcome::Failure::Unreadable);

    const std::string fifo = dir.file("pipe.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No process writes to the pipe, so a reader that simply opened it would wait here instead of
    // failing.
    EXPECT_EQ(readIniFile(fifo, ini).failure, FileOutcome::Failure::Unreadable);

    const std::string huge = dir.file("huge.ini");
    writeBytes(huge, "[A]\n");
    // One byte over the limit is enough to be refused.
    std::filesystem::resize_file(huge, kMaxIniFileSize + 1);
    EXPECT_EQ(readIniFile(huge, ini).failure, FileOutcome::Failure::TooLarge);

    EXPECT_EQ(ini.getInt("Keep", "me").value, 1);
}

TEST_F(IniFile, AFailedWriteLeavesTheOldFileWhole) {
    const std::string path = dir.file("params.ini");
    const std::string old = "[OLD]\r\nvalue = 1\r\n\r\n";
    writeBytes(path, old);
    IniDocument ini;
    // Fifty lines of at least ten characters make more than 500 bytes, so the failure after 100
    // comes in the middle of the text.
    for (int i = 0; i < 50; ++i) ini.putInt("NEW", "key" + std::to_string(i), i);

    setIniWriteFailureAfterBytes(100);
    const FileOutcome outcome = writeIniFile(path, ini);
    EXPECT_EQ(outcome.failure, FileOutcome::Failure::WriteFailed);
    EXPECT_NE(outcome.message.find("params.ini"), std::string::npos);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(entriesInDir(), 1u) << "the temporary file must not stay behind";

    // With the failure cleared the same write must succeed, which shows that the broken attempt
    // left nothing in its way.
    setIniWriteFailureAfterBytes(std::nullopt);
    ASSERT_TRUE(writeIniFile(path, ini).ok());
    EXPECT_EQ(readBytes(path), ini.toText());
}

// Three obstacles are tried: a folder that does not exist, a plain file used as a folder, and a
// folder standing where the file should go.
TEST_F(IniFile, WritingWhereNoFileCanBeMadeFails) {
    IniDocument ini;
    ini.putInt("A", "b", 1);
    EXPECT_FALSE(writeIniFile(dir.file("no/such/dir/x.ini"), ini).ok());
    const std::string notADir = dir.file("plain");
    writeBytes(notADir, "x");
    EXPECT_FALSE(writeIniFile(notADir + "/x.ini", ini).ok());
    EXPECT_FALSE(writeIniFile(dir.path().string(), ini).ok());
}

TEST_F(IniFile, ReplacingKeepsThePermissionBits) {
    const std::string path = dir.file("shared.ini");
    writeBytes(path, "[A]\n");
    // chmod sets the bits exactly, whatever the umask is. A new file put in place of the old one
    // would have its own bits, so the write has to carry these over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    IniDocument ini;
    ini.putInt("A", "b", 1);
    ASSERT_TRUE(writeIniFile(path, ini).ok());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask removes the file type, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace kavrel
