// A failed write in a private folder: the cache's own tests cannot make
// writing a PNG fail, so the clean-up is shown here.

#include <string>

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/PrivateFolder.h"

namespace pictorn {
namespace {

using PrivateFolderTest = testing::AppTest;

// Each refused write is checked by the list of names and by the bytes of the old file; the good
// write at the end shows the folder still works after two failures.
TEST_F(PrivateFolderTest, AWriteThatFailsLeavesNothingAndTheOldFileAsItWas)
{
    struct Case {
        const char* description;
        const char* name;
        // False makes the callback itself fail; true lets the content finish, so only putting it
        // under its name can fail.
        bool contentWritten;
    };
    const Case cases[] = {
        { "the content fails halfway", "entry", false },
        { "the name is a folder that cannot be replaced", "taken", true },
    };
    const QString path = tempPath(QStringLiteral("private"));
    writeFile(QStringLiteral("private/entry"), "old");
    writeFile(QStringLiteral("private/taken/inside"), "kept");
    const PrivateFolder folder = PrivateFolder::Open(path, false);
    ASSERT_TRUE(folder.isOpen());
    // Hidden and system entries are listed too, so that a temporary file with a dot name would
    // show.
    const auto names = [&path] {
        return QDir(path)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(u' ')
            .toStdString();
    };
    const std::string before = names();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        // Bytes are written before the callback answers, so there is already something to clean
        // up.
        EXPECT_FALSE(folder.writeFile(test.name,
            [&test](QIODevice& file) { return file.write("new, half") > 0 && test.contentWritten; }));
        EXPECT_EQ(names(), before);
        EXPECT_EQ(readFile(path + QStringLiteral("/entry")), "old");
    }
    // The count 3 is the length of "new".
    EXPECT_TRUE(folder.writeFile("entry", [](QIODevice& file) { return file.write("new") == 3; }));
    EXPECT_EQ(readFile(path + QStringLiteral("/entry")), "new");
    EXPECT_EQ(names(), before);
}

} // namespace
} // namespace pictorn
