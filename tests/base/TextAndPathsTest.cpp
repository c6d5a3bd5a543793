/*
 * Checks the text and path helpers against fixed examples. The two splitters are table-driven:
 * each row of a case struct becomes its own test, and a failure prints the row's description. The
 * file check works on real files, so its fixture supplies a temporary folder.
 */
#include <array>

#include <QDir>
#include <QFile>

#include "TestEnvironment.h"
#include "base/Text.h"
#include "base/Paths.h"

namespace pictorn {
namespace {

using testing::AppTest;

TEST(CutAtNul, KeepsTheTextBeforeTheFirstNul)
{
    // The explicit length keeps the embedded NULs in the input: 10 characters, 2 NULs, 4 of "junk"
    // and the literal's own terminator make 17. Without it fromUtf16 would stop at the first NUL
    // and leave nothing to cut.
    EXPECT_EQ(CutAtNul(QString::fromUtf16(u"2003:05:17\0\0junk", 17)), QStringLiteral("2003:05:17"));
    EXPECT_EQ(CutAtNul(QString(3, QChar(u'\0'))), QString());
    EXPECT_EQ(CutAtNul(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(CutAtNul(QString()), QString());
}

struct SplitCase {
    // GoogleTest finds this by argument-dependent lookup and prints the description instead of the
    // struct's raw bytes.
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.description; }
    const char* description;
    const char* text;
    int maxCount;
    size_t arraySize;
    // Can be larger than the number of fields stored: four fields into an array of 2 give 3, one
    // past the array, so the count alone is no bound for indexing.
    int expectedCount;
    // Must not be longer than arraySize, because the test indexes the target by it unchecked.
    std::vector<const char*> expectedFields;
};

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, CountsAndStoresFields)
{
    const SplitCase& c = GetParam();
    // The non-empty filler proves that an empty field is really written: for "a%b%" the third
    // element must change from "untouched" to "".
    std::vector<QString> target(c.arraySize, QStringLiteral("untouched"));
    EXPECT_EQ(SplitFields(target, c.maxCount, QString::fromUtf8(c.text), QStringLiteral("%")), c.expectedCount);
    for (size_t i = 0; i < c.expectedFields.size(); ++i)
        EXPECT_EQ(target[i], QString::fromUtf8(c.expectedFields[i])) << "field " << i;
}

// Test names may hold only letters, digits and underscores, so the row's index names the test, not
// its description.
INSTANTIATE_TEST_SUITE_P(Table, SplitFieldsTest,
    ::testing::Values(SplitCase { "two delimiters give three fields", "a%b%c", 18, 18, 3, { "a", "b", "c" } },
        SplitCase { "a trailing delimiter gives an empty last field", "a%b%", 18, 18, 3, { "a", "b", "" } },
        SplitCase { "empty text gives one empty field", "", 18, 18, 1, { "" } },
        SplitCase { "fields past the array are counted, not stored", "a%b%c%d", 18, 2, 3, { "a", "b" } }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SplitFields, MaximumWithTwentyFiveDelimitersKeepsFieldsInOrder)
{
    std::array<QString, 18> target;
    QStringList parts;
    for (int i = 0; i <= 25; ++i)
        parts << QString::number(i);
    // Numbers 0 to 25 make 26 fields. With a limit of 18 the last one stored is "17" alone, not
    // "17%18%..." with the rest attached.
    ASSERT_EQ(SplitFields(target, 18, parts.join(u'%'), QStringLiteral("%")), 18);
    EXPECT_EQ(target[17], QStringLiteral("17"));
}

// The folder keeps its trailing slash and the extension its leading dot, so in each row the three
// parts joined give the path again.
struct PathCase {
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.description; }
    const char* description;
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
};

class SplitPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SplitPathTest, SplitsAtLastSeparatorAndFirstDot)
{
    const PathCase& c = GetParam();
    const PathParts parts = SplitPath(QString::fromUtf8(c.path));
    EXPECT_EQ(parts.folder, QString::fromUtf8(c.folder));
    EXPECT_EQ(parts.name, QString::fromUtf8(c.name));
    EXPECT_EQ(parts.extension, QString::fromUtf8(c.extension));
}

INSTANTIATE_TEST_SUITE_P(Table, SplitPathTest,
    ::testing::Values(
        PathCase { "last separator, first dot", "/photos/trip.2003.jpg", "/photos/", "trip", ".2003.jpg" },
        PathCase { "root", "/", "/", "", "" }, PathCase { "no separator", "name.gif", "", "name", ".gif" },
        PathCase { "dotted folder name", "/home/u/2003.05 Trip", "/home/u/", "2003", ".05 Trip" },
        PathCase { "no extension", "/a/noext", "/a/", "noext", "" }),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class PathChecksTest : public AppTest {};

TEST_F(PathChecksTest, FileExistsOnlyForFiles)
{
    const QString file = writeFile(QStringLiteral("a.jpg"), "x");
    const QString hidden = writeFile(QStringLiteral(".hidden.jpg"), "x");
    // Leaves the file without write permission, so the check must not depend on being able to
    // write to it.
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(hidden));
    EXPECT_FALSE(FileExists(tempPath()));
    EXPECT_FALSE(FileExists(tempPath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(FileExists(QString()));
}

} // namespace
} // namespace pictorn
