// Where the file dialogs start: the folder last used for the kind of file, never one of the
// system's own.
#include "window/files/file_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kavrel::test {
namespace {

using testing::TempDir;

// The cases cover the edges of the comparison. Whole folder names count, so /usrdata is not under
// /usr; a trailing slash makes no difference; and ".." is resolved, so /usr/../etc is judged as
// /etc. The root itself is a system folder, yet that does not make everything below it one.
TEST(FileFolders, SystemFoldersAreTheSystemsTreesAndNothingBesideThem) {
    struct Case {
        const char* path;
        bool system;
    };
    const Case cases[] = {
        {"/", true},
        {"/usr", true},
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/etc/", true},
        {"/var/lib/dpkg", true},
        {"/proc/self", true},
        {"/usr/../etc", true},
        {"/usrdata", false},
        {"/var/tmp", false},
        {"/var", false},
        {"/tmp", false},
        {"/home/someone/data", false},
        {"/srv/lines", false},
        {"/media/usb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSystemFolder(c.path), c.system) << c.path;
}

// The link itself lies in a temporary folder, so only its target can make it count as a system
// folder. The second check confirms that the surrounding folder does not.
TEST(FileFolders, ALinkIntoTheSystemCountsAsTheSystem) {
    const TempDir dir;
    const std::string link = dir.file("bin-link");
    std::filesystem::create_directory_symlink("/usr/bin", link);
    EXPECT_TRUE(isSystemFolder(link));
    EXPECT_FALSE(isSystemFolder(dir.path().string()));
}

// A remembered folder is used only if it exists and is not a system folder; otherwise the dialog
// falls back to home. dir.file("gone") merely names a path that is never created.
TEST(FileFolders, ADialogStartsInTheFolderLastUsedForItsKindElseAtHome) {
    const TempDir dir;
    const std::string home = QDir::homePath().toStdString();
    const std::string kept = dir.path().string();
    struct Case {
        const char* what;
        std::string remembered;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing remembered", "", home},
        {"an existing folder of the user's", kept, kept},
        {"a folder that has gone", dir.file("gone"), home},
        {"the bin folder of an installed program", "/usr/bin", home},
        {"a system settings folder", "/etc", home},
        {"the root folder", "/", home},
    };
    for (const Case& c : cases) {
        // A new object for each case, so a folder remembered in one case cannot leak into the
        // next.
        FileFolders folders;
        if (!c.remembered.empty()) folders.setAll({{FileKind::ParameterFile, c.remembered}});
        EXPECT_EQ(folders.dialogFolder(FileKind::ParameterFile), c.expected) << c.what;
        // Each kind keeps its own folder.
        EXPECT_EQ(folders.dialogFolder(FileKind::HardwareInfoFile), home) << c.what;
    }
}

// remember() takes the path of the file and keeps its folder. The file is never created here, so
// only the folder has to exist.
TEST(FileFolders, AChosenFileMakesItsFolderTheNextStart) {
    const TempDir dir;
    FileFolders folders;
    folders.remember(FileKind::HardwareInfoFile, dir.file("HardwareInfoFile.ini"));
    EXPECT_EQ(folders.dialogFolder(FileKind::HardwareInfoFile), dir.path().string());
    EXPECT_EQ(folders.dialogFolder(FileKind::ParameterFile), QDir::homePath().toStdString());
}

}  // namespace
}  // namespace kavrel::test
