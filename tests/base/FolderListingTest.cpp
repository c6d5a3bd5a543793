#include <QDir>

#include "TestEnvironment.h"
#include "base/FolderListing.h"
#include "platform/FileAttributes.h"

namespace pictorn {
namespace {

class FolderListingTest : public testing::AppTest {};

TEST_F(FolderListingTest, ListsMatchingVisibleFilesSortedWithoutCase)
{
    for (const char* name : { "b.JPG", "A.bmp", "c.gif", ".hidden.jpg", "notes.txt", "d.Jpg", "e.wmf" })
        writeFile(QStringLiteral("photos/%1").arg(QLatin1String(name)), "x");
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

// A big folder is checked on several threads while it is still being read:
// every DOS-hidden or system file must still be left out, the order kept.
TEST_F(FolderListingTest, BigFolderLeavesOutEveryDosHiddenOrSystemFile)
{
    constexpr int Files = 3000;
    std::vector<QString> expected;
    for (int i = Files - 1; i >= 0; --i) {
        const QString name = QStringLiteral("%1img_%2.jpg").arg(QChar(i % 2 ? u'I' : u'i')).arg(i, 4, 10, QChar(u'0'));
        writeFile(QStringLiteral("big/") + name, "x");
        const std::uint32_t attributes = i % 7 == 0 ? DosHidden : i % 11 == 0 ? DosSystem | DosArchive : DosArchive;
        if (!WriteDosAttributes(tempPath(QStringLiteral("big/") + name), attributes))
            GTEST_SKIP() << "the temporary folder cannot keep extended attributes";
        if (!(attributes & (DosHidden | DosSystem)))
            expected.push_back(name);
    }
    std::reverse(expected.begin(), expected.end());

    FolderListing listing;
    ASSERT_TRUE(listing.read(tempPath(QStringLiteral("big")), QStringLiteral("*.JPG")));
    ASSERT_EQ(listing.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < listing.count(); ++i)
        ASSERT_EQ(listing.name(i), expected[static_cast<size_t>(i)]) << i;
}

TEST_F(FolderListingTest, RereadingClearsTheSelectionAndAnEmptyPatternListsNothing)
{
    writeFile(QStringLiteral("a.jpg"), "x");
    FolderListing listing;
    listing.read(tempPath(), QStringLiteral("*.JPG"));
    listing.setSelected(0, true);
    listing.read(tempPath(), QStringLiteral("*.JPG"));
    EXPECT_FALSE(listing.selected(0));

    listing.read(tempPath(), QString());
    EXPECT_EQ(listing.count(), 0);
    EXPECT_FALSE(listing.read(tempPath(QStringLiteral("gone")), QStringLiteral("*.JPG")));
}

TEST(FilePatternMatcher, WildcardsIgnoreCase)
{
    const FilePatternMatcher matcher(QStringLiteral("*.JPG; IMG_????.gif;a*b*.bmp"));
    EXPECT_TRUE(matcher.matches(u"x.jpg"));
    EXPECT_TRUE(matcher.matches(u"img_0001.GIF"));
    EXPECT_FALSE(matcher.matches(u"img_01.gif"));
    EXPECT_FALSE(matcher.matches(u"x.jpeg"));
    EXPECT_TRUE(matcher.matches(u"A1b2.BMP"));
    EXPECT_FALSE(matcher.matches(u"b1a2.bmp"));
    EXPECT_FALSE(FilePatternMatcher(QString()).matches(u"x.jpg"));
    EXPECT_TRUE(FilePatternMatcher(QString()).empty());
}

} // namespace
} // namespace pictorn
