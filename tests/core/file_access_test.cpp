// Reading files from outside within a limit, and writing the user's files through their
// symbolic links while generated ones replace a link, with the leftovers of interrupted saves
// cleared.
#include "core/files/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/acquisition/twiddle_export.h"
#include "core/config/parameter_file.h"
#include "core/ini/ini_document.h"
#include "core/ini/ini_file.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The limit is inclusive: a file of exactly this many bytes is still read. The number also appears
// in the expected reason "larger than 1000 bytes" below, so the two change together.
constexpr std::size_t kLimit = 1000;

// A pid that no process has: a child that has ended and been reaped.
pid_t endedPid() {
    const pid_t child = ::fork();
    // _exit ends the child at once, without the exit handlers and buffered output it inherited
    // from the test program, which would otherwise run or be printed twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // waitpid has reaped the child by now. Without that it would stay a zombie and its pid would
    // still name a process.
    return child;
}

// A refusal must come from looking at what the path is, not from reading it. Reading /dev/zero
// never ends, and a plain blocking open of a pipe without a writer waits for one, so a wrong order
// of checks would show here as a test that hangs.
TEST(BoundedFile, RefusesWhatIsNoRegularFileOrTooLargeAtOnce) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = dir.file("sparse");
    writeBytes(sparse, "x");
    // This sets the size to 1 GiB without writing that much data, so the size check can be tested
    // quickly.
    fs::resize_file(sparse, 1ULL << 30);
    const std::string exact = dir.file("exact");
    writeBytes(exact, std::string(kLimit, 'a'));

    struct Case {
        std::string path;
        FileOutcome::Failure failure;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", FileOutcome::Failure::Unreadable, "not a regular file"},
        {dir.path().string(), FileOutcome::Failure::Unreadable, "not a regular file"},
        {fifo, FileOutcome::Failure::Unreadable, "not a regular file"},
        {sparse, FileOutcome::Failure::TooLarge, "larger than 1000 bytes"},
        {dir.file("none"), FileOutcome::Failure::Missing, "No such file or directory"},
        {exact, FileOutcome::Failure::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The marker shows whether a failed read touched the caller's string; it must still be
        // there after each refusal.
        std::string text = "kept";
        const FileOutcome got = readBoundedFile(c.path, kLimit, text);
        EXPECT_EQ(got.failure, c.failure);
        EXPECT_EQ(got.reason, c.reason);
        if (c.failure == FileOutcome::Failure::None) {
            EXPECT_EQ(text.size(), kLimit);
        } else {
            EXPECT_EQ(text, "kept");
            // The reason stands alone without the path, while the message must name the path in
            // double quotes.
            EXPECT_NE(got.message.find("\"" + c.path + "\""), std::string::npos) << got.message;
        }
    }
}

// The size seen at opening is not enough to keep the limit. The file has 11 bytes when it is
// opened, which passes, and 2012 after the append, so the bytes must also be counted while they
// are read, both whole and by lines.
TEST(BoundedFile, AFileThatGrowsPastItsLimitWhileReadIsRefused) {
    TempDir dir;
    const std::string path = dir.file("growing");
    writeBytes(path, "first line\n");
    for (const bool byLines : {false, true}) {
        SCOPED_TRACE(byLines ? "by lines" : "whole");
        BoundedFile file;
        ASSERT_TRUE(file.open(path, kLimit).ok());
        // The stream is a temporary that closes at the end of this statement, so the added bytes
        // are in the file before the first read.
        std::ofstream(path, std::ios::app) << std::string(2 * kLimit, 'b') << '\n';
        std::string text;
        if (byLines) {
            std::size_t lines = 0;
            while (file.readLine(text)) ++lines;
            // Only "first line" can come out whole. After its 11 bytes 989 are left within the
            // limit, and the next line needs 2000 before its line feed.
            EXPECT_LE(lines, 1u);
        } else {
            file.readAll(text);
        }
        EXPECT_EQ(file.outcome().failure, FileOutcome::Failure::TooLarge);
        // This puts the short file back for the second pass, whose open would otherwise meet a
        // file already over the limit.
        writeBytes(path, "first line\n");
    }
}

// Only the line feed is taken off, so a carriage return before it stays in "one\r". An empty line
// comes back as an empty string, which means callers must go by the return value and not by the
// text to find the end.
TEST(BoundedFile, LinesComeWithoutTheirLineFeedAndTheLastOneWithoutOne) {
    TempDir dir;
    const std::string path = dir.file("lines");
    writeBytes(path, "one\r\n\ntwo\nlast");
    BoundedFile file;
    ASSERT_TRUE(file.open(path, kLimit).ok());
    std::vector<std::string> lines;
    for (std::string line; file.readLine(line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r", "", "two", "last"}));
    // readLine returns false at the end of the file and also after a failure, so only the outcome
    // tells a complete read from a broken one.
    EXPECT_TRUE(file.outcome().ok());
}

// If the three bytes of the UTF-8 mark stayed in the text, the first line would not begin with a
// bracket. Its section would not be recognised, and the items below it would be lost.
TEST(IniReading, AByteOrderMarkBeforeTheFirstSectionIsSkipped) {
    struct Case {
        std::string text;
        std::optional<long long> power;  // "Power" of [PSET0] as read
    };
    const std::string bom = "\xEF\xBB\xBF";
    const std::vector<Case> cases = {
        {bom + "[PSET0]\r\nPower = 5\r\n", 5},
        {bom + "\r\n[PSET0]\r\nPower = 6\r\n", 6},
        {"[PSET0]\r\nPower = 7\r\n", 7},
        // Only at the very start is it a mark; elsewhere it belongs to the text.
        {" " + bom + "[PSET0]\r\nPower = 8\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = IniDocument::fromText(c.text).getInt("PSET0", "Power");
        if (c.power) {
            EXPECT_TRUE(got.found());
            EXPECT_EQ(got.value, *c.power);
        } else {
            EXPECT_FALSE(got.found());
        }
    }

    // The same through the file loader. PSET0 is the section that a mark left in place would lose,
    // and the different value in PSET1 shows that each section lands in its own set.
    TempDir dir;
    const std::string path = dir.file("KAVRELpara.ini");
    writeBytes(path, bom + "[PSET0]\r\nPower = 77\r\n[PSET1]\r\nPower = 88\r\n");
    SensorConfiguration config;
    ASSERT_TRUE(loadParameterFile(path, config).ok());
    EXPECT_EQ(config.params[0].power, 77);
    EXPECT_EQ(config.params[1].power, 88);
}

// Each test gets its own fixture object and so its own folder, which lets the tests reuse names
// without meeting each other's links.
class LinkedWrites : public ::testing::Test {
  protected:
    TempDir dir;
    // The name may contain folders, as in "real/settings.ini", but must be relative: joining an
    // absolute path would drop the temporary folder.
    fs::path path(const char* name) const { return dir.path() / name; }
};

TEST_F(LinkedWrites, TheUsersFileIsWrittenAtTheEndOfItsLinksAndTheLinksStay) {
    fs::create_directory(path("real"));
    writeBytes(path("real/settings.ini").string(), "old");
    struct Case {
        const char* link;
        // Null stands for an absolute link to real/settings.ini.
        const char* pointsTo;  // as the link holds it
        const char* target;    // the file that must get the text
    };
    // The order matters: chain.ini points to relative.ini, which the case before it creates. The
    // last target does not exist yet, so writing through the dangling link must create it. That
    // makes the two files expected in "real" at the end.
    const std::vector<Case> cases = {
        {"absolute.ini", nullptr, "real/settings.ini"},
        {"relative.ini", "real/settings.ini", "real/settings.ini"},
        {"chain.ini", "relative.ini", "real/settings.ini"},
        {"dangling.ini", "real/new.ini", "real/new.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path to = c.pointsTo ? fs::path(c.pointsTo) : path("real/settings.ini");
        fs::create_symlink(to, path(c.link));
        // The text names the link, so what an earlier case wrote to the same target cannot pass
        // for this one's result.
        const std::string text = std::string("new through ") + c.link;
        ASSERT_TRUE(replaceFileText(path(c.link).string(), text).ok());
        // symlink_status looks at the link itself; status would follow it and report the file
        // behind it.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path(c.link))));
        EXPECT_EQ(fs::read_symlink(path(c.link)), to);
        EXPECT_EQ(readBytes(path(c.target).string()), text);
    }
    // Nothing else was left in either folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("real")), fs::directory_iterator()), 2);
}

// a.ini leads to b.ini and back, so following the links never reaches a file. The write must give
// up with an error and must not replace the link by a file.
TEST_F(LinkedWrites, ALinkThatLoopsIsNotWrittenAndSaysWhy) {
    fs::create_symlink("b.ini", path("a.ini"));
    fs::create_symlink("a.ini", path("b.ini"));
    const FileOutcome got = replaceFileText(path("a.ini").string(), "text");
    EXPECT_EQ(got.failure, FileOutcome::Failure::WriteFailed);
    EXPECT_NE(got.message.find("a.ini"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("a.ini"))));
}

// The check applies to what stands at the end of the links, so to-pipe.ini is refused like the
// pipe itself. Replacing by name would destroy the pipe, and opening it for writing could wait for
// a reader.
TEST_F(LinkedWrites, APipeOrAFolderAtTheNameIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(::mkfifo(path("pipe.ini").c_str(), 0600), 0);
    fs::create_directory(path("folder.ini"));
    fs::create_symlink("pipe.ini", path("to-pipe.ini"));
    for (const char* name : {"pipe.ini", "folder.ini", "to-pipe.ini"}) {
        SCOPED_TRACE(name);
        const FileOutcome got = replaceFileText(path(name).string(), "text");
        EXPECT_EQ(got.failure, FileOutcome::Failure::WriteFailed);
        EXPECT_NE(got.message.find("not a regular file"), std::string::npos) << got.message;
    }
    EXPECT_TRUE(fs::is_fifo(path("pipe.ini")));
    EXPECT_TRUE(fs::is_directory(path("folder.ini")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("to-pipe.ini"))));
}

// The opposite rule to the user's files: here the link itself gives way to a new ordinary file,
// and what it pointed to keeps its content.
TEST_F(LinkedWrites, GeneratedFilesReplaceALinkAndLeaveItsTarget) {
    writeBytes(path("precious.h").string(), "keep me");
    fs::create_symlink(path("precious.h"), path("twiddle_float_128.h"));
    std::vector<TwiddleFactor> table(128);
    ASSERT_TRUE(ExportTwiddleTables(table, 128, dir.path()));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(path("twiddle_float_128.h"))));
    EXPECT_NE(readBytes(path("twiddle_float_128.h").string()), "keep me");
    // An empty file would also differ from "keep me", so this makes sure that something was
    // written.
    EXPECT_FALSE(readBytes(path("twiddle_float_128.h").string()).empty());
    EXPECT_EQ(readBytes(path("precious.h").string()), "keep me");
}

// The name of a temporary holds the name of the saved file and a process id. Of the four files
// only the first has both the right file name and the id of an ended process, and each of the
// others differs from it in one respect that must protect it.
TEST_F(LinkedWrites, TemporariesOfAnInterruptedSaveGoAtTheNextSaveOfThatFile) {
    const pid_t ended = endedPid();
    const std::string left = ".KAVRELpara.ini.tmp-" + std::to_string(ended) + "-0-0";
    // init never ends: its save may be under way.
    const std::string running = ".KAVRELpara.ini.tmp-1-0-0";
    const std::string otherFile = ".other.ini.tmp-" + std::to_string(ended) + "-0-0";
    // Text stands where the process id would be, so this file must not be taken for a temporary.
    const std::string notOurs = ".KAVRELpara.ini.tmp-notes";
    for (const std::string& name : {left, running, otherFile, notOurs})
        writeBytes(path(name.c_str()).string(), "half");

    ASSERT_TRUE(replaceFileText(path("KAVRELpara.ini").string(), "saved").ok());
    EXPECT_FALSE(fs::exists(path(left.c_str())));
    for (const std::string& name : {running, otherFile, notOurs})
        EXPECT_TRUE(fs::exists(path(name.c_str()))) << name;
    EXPECT_EQ(readBytes(path("KAVRELpara.ini").string()), "saved");
}

// The temporary lies in the folder of the link's target and not beside the link, so the clearing
// must look where the links end. The target does not exist before the save, which has to create
// it.
TEST_F(LinkedWrites, TemporariesBesideALinksTargetGoToo) {
    fs::create_directory(path("real"));
    fs::create_symlink(path("real/KAVREL-Zezir.ini"), path("KAVREL-Zezir.ini"));
    const std::string left = "real/.KAVREL-Zezir.ini.tmp-" + std::to_string(endedPid()) + "-3-0";
    writeBytes(path(left.c_str()).string(), "half");
    ASSERT_TRUE(replaceFileText(path("KAVREL-Zezir.ini").string(), "saved").ok());
    EXPECT_FALSE(fs::exists(path(left.c_str())));
    EXPECT_EQ(readBytes(path("real/KAVREL-Zezir.ini").string()), "saved");
}

}  // namespace
}  // namespace kavrel
