/*
 * Takes StagedFile through Create, Write and Commit in a temporary folder and checks what the
 * folder holds afterwards. Written data appears under the target name only with Commit; until then
 * an earlier file of that name stays as it was. An object destroyed without Commit removes what it
 * staged.
 */
#include "StagedFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace gleanix {
namespace {

using test::FolderEntries;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

TEST(GleanixStagedFile, CommitReplacesTheEarlierFile)
{
    TempFolder folder;
    WriteFile(folder / "a.gif", "old");
    StagedFile file(folder.Path().string(), "a.gif");
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Write("new ", 4));
    ASSERT_TRUE(file.Write("data", 4));
    EXPECT_EQ(ReadFile(folder / "a.gif"), "old"); // nothing shows before the end
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(folder / "a.gif"), "new data");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string> { "a.gif" });
}

TEST(GleanixStagedFile, AnUnfinishedFileLeavesNoTrace)
{
    TempFolder folder;
    WriteFile(folder / "a.gif", "old");
    {
        // The inner scope ends without Commit, so the destructor has already run when the folder
        // is checked below.
        StagedFile file(folder.Path().string(), "a.gif");
        ASSERT_TRUE(file.Create());
        ASSERT_TRUE(file.Write("partial", 7));
    }
    EXPECT_EQ(ReadFile(folder / "a.gif"), "old");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string> { "a.gif" });
}

TEST(GleanixStagedFile, NamesThatLeaveTheFolderAreRefused)
{
    TempFolder folder;
    for (const char* name : { "", ".", "..", "../a.gif", "sub/a.gif" }) {
        StagedFile file(folder.Path().string(), name);
        // For ../a.gif this result is the real check, because a file made outside the folder would
        // not show in the listing below.
        EXPECT_FALSE(file.Create()) << '"' << name << '"';
    }
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

TEST(GleanixStagedFile, CreateFailsWhereNoFileCanBeMade)
{
    TempFolder folder;
    StagedFile missing((folder.Path() / "missing").string(), "a.gif");
    EXPECT_FALSE(missing.Create());

    // A folder of the target's name cannot be replaced by a file.
    std::filesystem::create_directory(folder.Path() / "taken.gif");
    StagedFile taken(folder.Path().string(), "taken.gif");
    // Create does not mind the folder of that name; only Commit meets it. The listing is taken
    // while this object still lives, so the failed Commit itself must have removed the staged
    // file.
    ASSERT_TRUE(taken.Create());
    EXPECT_FALSE(taken.Commit());
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string> { "taken.gif" });
}

TEST(GleanixStagedFile, AnEmptyFileCanBeCommitted)
{
    TempFolder folder;
    // The folder is given with a trailing slash, and TargetPath must still contain a single
    // separator before the name.
    StagedFile file(folder.Path().string() + "/", "empty.gif");
    ASSERT_TRUE(file.Create());
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "empty.gif"));
    EXPECT_EQ(file.TargetPath(), (folder.Path() / "empty.gif").string());
}

} // namespace
} // namespace gleanix
