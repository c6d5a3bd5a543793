/*
 * Checks how a folder's files are filtered, ordered and selected, using real files in a temporary
 * folder. A read fills the listing from a folder and a wildcard pattern, and indexes then refer to
 * that result until the next read. The last test exercises the pattern matching alone, without
 * touching the disk.
 */
#include <QDir>

#include "TestEnvironment.h"
#include "browser/FolderListing.h"

namespace pictorn {
namespace {

class FolderListingTest : public testing::AppTest { };

TEST_F(FolderListingTest, ListsMatchingVisibleFilesSortedWithoutCase)
{
    // Only four names qualify: .hidden.jpg matches the pattern but is hidden, while notes.txt and
    // e.wmf match no wildcard.
    for (const char* name : { "b.JPG", "A.bmp", "c.gif", ".hidden.jpg", "notes.txt", "d.Jpg", "e.wmf" })
        writeFile(QStringLiteral("photos/%1").arg(QLatin1String(name)), "x");
    // A directory whose name matches *.JPG must not be counted as a file.
    QDir().mkpath(tempPath(QStringLiteral("photos/folder.jpg")));

    FolderListing listing;
    ASSERT_TRUE(listing.read(tempPath(QStringLiteral("photos")), QStringLiteral("*.BMP;*.JPG;*.GIF")));
    ASSERT_EQ(listing.count(), 4);
    EXPECT_EQ(listing.name(0), QStringLiteral("A.bmp"));
    EXPECT_EQ(listing.name(1), QStringLiteral("b.JPG"));
    EXPECT_EQ(listing.name(2), QStringLiteral("c.gif"));
    EXPECT_EQ(listing.name(3), QStringLiteral("d.Jpg"));
    EXPECT_EQ(listing.pathOf(1), tempPath(QStringLiteral("photos/b.JPG")));
    EXPECT_TRUE(listing.selectedIndexes().empty());
}

TEST_F(FolderListingTest, RereadingClearsTheSelectionAndAnEmptyPatternListsNothing)
{
    writeFile(QStringLiteral("a.jpg"), "x");
    FolderListing listing;
    listing.read(tempPath(), QStringLiteral("*.JPG"));
    listing.setSelected(0, true);
    // Same folder and pattern again: the selection goes even though nothing changed.
    listing.read(tempPath(), QStringLiteral("*.JPG"));
    EXPECT_FALSE(listing.selected(0));

    listing.read(tempPath(), QString());
    EXPECT_EQ(listing.count(), 0);
    EXPECT_FALSE(listing.read(tempPath(QStringLiteral("gone")), QStringLiteral("*.JPG")));
}

TEST(MatchesPattern, WildcardsIgnoreCase)
{
    const QStringList wildcards = SplitPattern(QStringLiteral("*.JPG;IMG_????.gif"));
    EXPECT_TRUE(MatchesPattern(QStringLiteral("x.jpg"), wildcards));
    EXPECT_TRUE(MatchesPattern(QStringLiteral("img_0001.GIF"), wildcards));
    // Each ? takes exactly one character, so the two digits here cannot fill four.
    EXPECT_FALSE(MatchesPattern(QStringLiteral("img_01.gif"), wildcards));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("x.jpeg"), wildcards));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("x.jpg"), SplitPattern(QString())));
}

} // namespace
} // namespace pictorn
