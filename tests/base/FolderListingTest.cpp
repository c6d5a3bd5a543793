#include <optional>

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>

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

// The same folders read the way the window reads them (on a worker, the
// first names asked for early) and the way a command reads them at once:
// both give the files the rule names, in its order, and the early names
// are the listing's first ones.
TEST_F(FolderListingTest, AWorkerListsTheSameFilesInTheSameOrderWithTheFirstOnesEarly)
{
    struct Case {
        const char* folder;
        QString pattern;
        std::vector<QString> expected;
    };
    std::vector<Case> cases;

    // Case is ignored in the order; names equal but for case go by the name itself.
    for (const char* name : { "b.JPG", "A.bmp", "a.BMP", "B.jpg", "c.Gif", "notes.txt" })
        writeFile(QStringLiteral("case/%1").arg(QLatin1String(name)), "x");
    cases.push_back({ "case", QStringLiteral("*.BMP;*.JPG;*.GIF"),
        { QStringLiteral("A.bmp"), QStringLiteral("a.BMP"), QStringLiteral("B.jpg"), QStringLiteral("b.JPG"),
            QStringLiteral("c.Gif") } });

    // A leading dot, DOS hidden and DOS system leave a file out; read-only,
    // archive or an attribute that is no number do not.
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> attributed {
        { ".dot.jpg", std::nullopt },
        { "hidden.jpg", "0x2" },
        { "system.jpg", "0x24" },
        { "archive.jpg", "0x20" },
        { "readonly.jpg", "0x1" },
        { "junk.jpg", "junk" },
        { "plain.jpg", std::nullopt },
    };
    for (const auto& [name, value] : attributed) {
        const QString path = writeFile(QStringLiteral("hidden/%1").arg(QLatin1String(name)), "x");
        if (value
            && ::setxattr(QFile::encodeName(path).constData(), "user.DOSATTRIB", value->constData(),
                   static_cast<size_t>(value->size()), 0)
                != 0)
            GTEST_SKIP() << "the temporary folder cannot keep extended attributes";
    }
    cases.push_back({ "hidden", QStringLiteral("*.JPG"),
        { QStringLiteral("archive.jpg"), QStringLiteral("junk.jpg"), QStringLiteral("plain.jpg"),
            QStringLiteral("readonly.jpg") } });

    // Regular files and links to them only: no folder, FIFO or dangling link.
    const QString target = writeFile(QStringLiteral("types/real.jpg"), "x");
    QDir().mkpath(tempPath(QStringLiteral("types/folder.jpg")));
    ASSERT_TRUE(QFile::link(target, tempPath(QStringLiteral("types/link.jpg"))));
    ASSERT_TRUE(
        QFile::link(tempPath(QStringLiteral("types/folder.jpg")), tempPath(QStringLiteral("types/dirlink.jpg"))));
    ASSERT_TRUE(QFile::link(tempPath(QStringLiteral("types/gone")), tempPath(QStringLiteral("types/dangling.jpg"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tempPath(QStringLiteral("types/pipe.jpg"))).constData(), 0600), 0);
    cases.push_back({ "types", QStringLiteral("*.JPG"), { QStringLiteral("link.jpg"), QStringLiteral("real.jpg") } });

    // Wildcards besides the plain "*.EXT".
    for (const char* name : { "IMG_0001.gif", "img_01.gif", "x.jpeg", "A1b2.BMP", "b1a2.bmp" })
        writeFile(QStringLiteral("pattern/%1").arg(QLatin1String(name)), "x");
    cases.push_back({ "pattern", QStringLiteral("IMG_????.gif; a*b*.bmp"),
        { QStringLiteral("A1b2.BMP"), QStringLiteral("IMG_0001.gif") } });

    // Enough names to be examined on several threads, hidden ones among them.
    Case many { "many", QStringLiteral("*.JPG"), {} };
    for (int i = 0; i < 700; ++i) {
        const QString name = QStringLiteral("%1%2.jpg").arg(QChar(i % 3 ? u'p' : u'P')).arg(i, 4, 10, QChar(u'0'));
        const QString path = writeFile(QStringLiteral("many/") + name, "x");
        if (i % 5 == 0)
            ASSERT_TRUE(WriteDosAttributes(path, DosHidden));
        else
            many.expected.push_back(name);
    }
    cases.push_back(many);

    constexpr int FirstCount = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = tempPath(QLatin1String(c.folder));
        FolderListing now;
        ASSERT_TRUE(now.read(folder, c.pattern));
        std::vector<QString> names;
        for (int i = 0; i < now.count(); ++i)
            names.push_back(now.name(i));
        EXPECT_EQ(names, c.expected);

        FolderReader reader;
        std::optional<std::vector<QString>> first;
        std::optional<std::vector<QString>> whole;
        reader.firstKnown = [&](std::vector<QString> names) { first = std::move(names); };
        reader.finished = [&](bool read, std::vector<QString> names) {
            EXPECT_TRUE(read);
            whole = std::move(names);
        };
        reader.start(folder, c.pattern, FirstCount);
        ASSERT_TRUE(QTest::qWaitFor([&] { return whole.has_value(); }, 20000));
        EXPECT_EQ(*whole, c.expected);
        // Where the files are examined on several threads the first names come
        // ahead of the whole; a small folder may be known whole at once.
        if (c.expected.size() > 500)
            EXPECT_TRUE(first.has_value());
        if (first) {
            const size_t early = std::min<size_t>(FirstCount, c.expected.size());
            EXPECT_EQ(*first, std::vector<QString>(c.expected.begin(), c.expected.begin() + static_cast<long>(early)));
        }
    }
}

TEST_F(FolderListingTest, AListingGivenUpDeliversNothingAndAnUnreadableFolderSaysSo)
{
    for (int i = 0; i < 300; ++i)
        writeFile(QStringLiteral("photos/img%1.jpg").arg(i), "x");
    FolderReader reader;
    std::vector<std::pair<bool, size_t>> finished;
    int firsts = 0;
    reader.firstKnown = [&](std::vector<QString>) { ++firsts; };
    reader.finished = [&](bool read, std::vector<QString> names) { finished.emplace_back(read, names.size()); };

    reader.start(tempPath(QStringLiteral("photos")), QStringLiteral("*.jpg"), 12);
    reader.start(tempPath(QStringLiteral("gone")), QStringLiteral("*.jpg"), 12); // gives the first up
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.empty(); }, 20000));
    reader.start(tempPath(QStringLiteral("photos")), QStringLiteral("*.jpg"), 0);
    reader.abandon();
    QTest::qWait(100); // time for any late answer of the listings given up
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::pair(false, size_t(0)));
    EXPECT_EQ(firsts, 0);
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
