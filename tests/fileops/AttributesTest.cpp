/*
 * Checks how attribute words map to tick boxes and how such words are stored on real files. The
 * first test calls plain conversion functions and touches no file. The second writes words to a
 * temporary photo and verifies each one twice: through the reader under test, and through the
 * fixture's helpers, which ask getfattr and stat directly. That way a mistake shared by writer and
 * reader would still show.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

#include "TestEnvironment.h"
#include "fileops/AttributesPanel.h"
#include "platform/AttributeWord.h"

namespace pictorn {
namespace {

TEST(AttributeBoxesTest, BoxesAreTickedOnlyForWordsWithinTheKnownBits)
{
    struct Case {
        const char* what;
        std::uint32_t word;
        bool readOnly, hidden, archive;
    };
    // The known bits add up to 55 (0x37). 0x27 is 0x20 + 0x04 + 0x02 + 0x01, so it ticks all three
    // boxes, and the 0x04 in it has no box. 0xA3 and 0x2002 contain box bits too, but one bit
    // outside 0x37 clears every box.
    const std::vector<Case> cases {
        { "nothing", 0x00, false, false, false },
        { "read-only", 0x01, true, false, false },
        { "hidden read-only", 0x03, true, true, false },
        { "all three with system", 0x27, true, true, true },
        { "archived folder", 0x30, false, false, true },
        { "a bit outside 55 hides every box", 0x80 | 0x23, false, false, false },
        { "not indexed", 0x2002, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AttributeBoxes boxes = BoxesForWord(c.word);
        EXPECT_EQ(boxes.readOnly, c.readOnly);
        EXPECT_EQ(boxes.hidden, c.hidden);
        EXPECT_EQ(boxes.archive, c.archive);
    }
    // The way back yields box bits only: 0x01 + 0x02 + 0x20 = 0x23.
    EXPECT_EQ(WordForBoxes({ true, true, true }), 0x23u);
    EXPECT_EQ(WordForBoxes({ false, true, false }), 0x02u);
    EXPECT_EQ(WordForBoxes({}), 0x00u);
}

class AttributeWordTest : public testing::AppTest {
protected:
    // Only standard output is read, so a missing attribute gives an empty string.
    static QString stored(const QString& path)
    {
        QProcess getfattr;
        getfattr.start(QStringLiteral("getfattr"),
            { QStringLiteral("--only-values"), QStringLiteral("-n"), QStringLiteral("user.DOSATTRIB"), path });
        getfattr.waitForFinished();
        return QString::fromLatin1(getfattr.readAllStandardOutput());
    }
    static mode_t mode(const QString& path)
    {
        // Zeroed first, so a failed stat reads as mode 0.
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 0777;
    }
};

TEST_F(AttributeWordTest, TheWordComesFromWritePermissionAndDosAttributesAndGoesBackExactly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("getfattr")).isEmpty())
        GTEST_SKIP() << "getfattr (package attr) is not installed";
    const QString path = writeFile(QStringLiteral("photo.jpg"), "x");
    ::chmod(QFile::encodeName(path).constData(), 0664);
    // Read-only takes away every write bit, 0664 to 0444.
    ASSERT_TRUE(WriteAttributeWord(path, AttributeHidden | AttributeSystem | AttributeReadOnly));
    EXPECT_EQ(stored(path), QStringLiteral("0x7"));
    EXPECT_EQ(mode(path), 0444u);
    EXPECT_EQ(ReadAttributeWord(path), 0x07u);

    // Without read-only, just the owner's write bit returns: 0644, not the earlier 0664.
    ASSERT_TRUE(WriteAttributeWord(path, AttributeArchive));
    EXPECT_EQ(stored(path), QStringLiteral("0x20"));
    EXPECT_EQ(mode(path), 0644u);
    EXPECT_EQ(ReadAttributeWord(path), 0x20u);

    EXPECT_EQ(ReadAttributeWord(tempPath()), AttributeDirectory);
    // A missing file has no word at all, which differs from a word of 0.
    EXPECT_EQ(ReadAttributeWord(tempPath(QStringLiteral("missing"))), std::nullopt);
    EXPECT_FALSE(WriteAttributeWord(tempPath(QStringLiteral("missing")), AttributeHidden));
}

} // namespace
} // namespace pictorn
