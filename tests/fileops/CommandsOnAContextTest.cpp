// The file commands run on a BrowserContext alone: no main window exists here,
// only a stand-in context that records what the commands ask of it and the model.

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileOpsTestSupport.h"
#include "RecordingContext.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/FolderCommands.h"
#include "fileops/TrashCommand.h"

namespace pictorn {
namespace {

using testing::RecordingContext;
using testing::ScriptedPrompt;

class CommandsOnAContextTest : public testing::AppTest {
protected:
    // Creates the folder even for 0 files and fills it with img0.jpg, img1.jpg and so on, so a
    // file's number matches its row in the tests below.
    QString makeFolder(int files)
    {
        const QString folder = tempPath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i)
            writeFile(QStringLiteral("photos/img%1.jpg").arg(i), "x");
        return folder;
    }
};

TEST_F(CommandsOnAContextTest, CreateFolderMakesOnlyPlainNamesAndReloadsTheTree)
{
    const QString folder = makeFolder(0);
    RecordingContext context(folder);
    ScriptedPrompt prompt;
    // One answer for each of the three runs below, in this order: a plain name, a name with a
    // separator, and a cancelled question.
    prompt.answerText(QStringLiteral("new")).answerText(QStringLiteral("a/b")).answerText(std::nullopt);
    for (int i = 0; i < 3; ++i)
        CreateFolderCommand(context, nullptr);

    // "a/b" must not even leave its first part behind as a folder. Its run still reloads the tree,
    // which is why three runs record two reloads.
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("new"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("a"))));
    // A cancelled question changes nothing and reloads nothing.
    EXPECT_EQ(context.calls, (QStringList { QStringLiteral("reloadFolderTree"), QStringLiteral("reloadFolderTree") }));
}

TEST_F(CommandsOnAContextTest, TrashTakesTheContextsSelectionAndListsAgainOnce)
{
    // Set up before the command runs, so the files land below the test's temporary folder, where
    // they can be listed.
    testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const QString folder = makeFolder(3);
    RecordingContext context(folder);
    // Rows 0 and 2 leave an unselected file between them, so a command that took a whole range
    // would be noticed.
    context.model().setSelected(0, true);
    context.model().setSelected(2, true);
    ScriptedPrompt prompt;
    // Yes agrees to the recycling, Ok closes the closing message.
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);

    TrashSelectedFiles(context, nullptr);

    // One new listing for the whole batch, not one per file.
    EXPECT_EQ(context.calls, QStringList { QStringLiteral("folderListed") });
    ASSERT_EQ(context.listing().count(), 1);
    EXPECT_EQ(context.listing().name(0), QStringLiteral("img1.jpg"));
    EXPECT_EQ(testing::EntriesOf(trash.filesFolder()),
        (QStringList { QStringLiteral("img0.jpg"), QStringLiteral("img2.jpg") }));
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[1].text, QStringLiteral("2個のファイルをごみ箱に入れました"));
}

// A file the file system refuses to let go (here a mount point: renaming it
// gives EBUSY, also for root) stays in place and is not counted as recycled.
TEST_F(CommandsOnAContextTest, TrashCountsOnlyTheFilesThatLeftTheirPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to bind-mount a file over a selected one";
    testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const QString folder = makeFolder(3);
    const QString pinned = QDir(folder).filePath(QStringLiteral("img1.jpg"));
    const QString cover = writeFile(QStringLiteral("cover"), "y");
    // The bind mount makes img1.jpg a mount point while its name in the folder stays the same. A
    // failed mount ends the test here, before there is anything to undo.
    ASSERT_EQ(
        ::mount(QFile::encodeName(cover).constData(), QFile::encodeName(pinned).constData(), nullptr, MS_BIND, nullptr),
        0)
        << std::strerror(errno);
    // Undoes the mount on every way out of the test, including a failed ASSERT, which returns
    // early. Being declared after the trash it is destroyed before it, and the fixture's cleanup
    // comes later still. MNT_DETACH lets the unmount succeed even while the file is in use.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount { QFile::encodeName(pinned) };
    RecordingContext context(folder);
    for (int i = 0; i < 3; ++i)
        context.model().setSelected(i, true);
    ScriptedPrompt prompt;
    // The middle answer is for the message about img1.jpg, which appears between the confirmation
    // and the closing message.
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok).answer(QMessageBox::Ok);

    TrashSelectedFiles(context, nullptr);

    // The refusal in the middle of the batch does not stop it: img2.jpg, which comes after
    // img1.jpg, is recycled as well.
    EXPECT_EQ(testing::EntriesOf(folder), QStringList { QStringLiteral("img1.jpg") });
    EXPECT_EQ(testing::EntriesOf(trash.filesFolder()),
        (QStringList { QStringLiteral("img0.jpg"), QStringLiteral("img2.jpg") }));
    ASSERT_EQ(prompt.records().size(), 3u);
    EXPECT_TRUE(prompt.records()[1].text.startsWith(QStringLiteral("「img1.jpg」を")))
        << prompt.records()[1].text.toStdString();
    // The two counts add up to the three selected files: 2 recycled, 1 left.
    EXPECT_EQ(prompt.records()[2].text,
        QStringLiteral("2個のファイルをごみ箱に入れました\n1個のファイルはごみ箱に入れませんでした"));
}

TEST_F(CommandsOnAContextTest, TrashWithoutSelectionOnlySaysSo)
{
    RecordingContext context(makeFolder(2));
    ScriptedPrompt prompt;
    // A single answer is enough, since no confirmation is asked when nothing is selected.
    prompt.answer(QMessageBox::Ok);
    TrashSelectedFiles(context, nullptr);
    // Nothing changed, so the folder is not listed again.
    EXPECT_TRUE(context.calls.isEmpty());
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ファイルが選択されていません"));
}

} // namespace
} // namespace pictorn
