/*
 * Runs copy, move, rename and delete on real files in temporary folders, then checks the result
 * code, the bytes on both sides, the folder listing and what was asked. A ScriptedPrompt takes its
 * answers before the call and records the messages, so an empty record list shows that nothing was
 * asked. The fixture makes the source and target folders anew for each test. Tests that need a
 * second file system or a small mount skip where the machine has none, in some cases after their
 * first half has already been checked.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sys/stat.h>

#include "FileOpsTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/lib_FileCopy.h"

namespace pictorn {
namespace {

using testing::EntriesOf;
using testing::PatternBytes;
using testing::PromptRecord;
using testing::ScriptedPrompt;

class ShellOperationsTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        source = tempPath(QStringLiteral("source"));
        target = tempPath(QStringLiteral("target"));
        // With the target folder already there, no call asks whether to create it, which would add
        // a record the tests do not expect.
        QDir().mkpath(source);
        QDir().mkpath(target);
    }

    // Missing parent folders are made first, so name may hold a path such as "deep/two.jpg". A
    // file already there is overwritten. The QFile closes when it goes out of scope, so the bytes
    // are written out before the caller uses the returned path.
    QString put(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A folder on another file system than the temporary folder, when the machine has one.
    QString otherFileSystem()
    {
        struct stat a {};
        struct stat b {};
        // Different device numbers mean that a plain rename between the two places cannot work,
        // which is what the callers want to provoke. A missing /dev/shm, a failed stat or the same
        // device gives an empty string, and the callers then skip.
        if (::stat("/dev/shm", &a) != 0 || ::stat(QFile::encodeName(source).constData(), &b) != 0
            || a.st_dev == b.st_dev)
            return {};
        // Made on the first call and kept by the fixture, so later calls in the same test get the
        // same folder.
        if (!shm_)
            shm_ = std::make_unique<testing::TempFolder>("pictorn-test", "/dev/shm");
        return QString::fromStdString(shm_->Path().string());
    }

    static int count(const ScriptedPrompt& prompt, PromptRecord::Kind kind)
    {
        return static_cast<int>(std::count_if(prompt.records().begin(), prompt.records().end(),
            [kind](const PromptRecord& r) { return r.kind == kind; }));
    }

    QString source;
    QString target;
    // Null until otherFileSystem() has found a second file system.
    std::unique_ptr<testing::TempFolder> shm_;
};

TEST_F(ShellOperationsTest, CopyWritesACompleteFileWithItsTimesAndNoTemporaryLeft)
{
    ScriptedPrompt prompt;
    // 3145745 bytes: large, and 17 bytes past a whole number of mebibytes, so a copy made in
    // blocks has to handle a short last one.
    const QByteArray bytes = PatternBytes(3 * 1024 * 1024 + 17, 1);
    const QString from = put(source, QStringLiteral("a.jpg"), bytes);
    // Mode 0604 is not what a newly created file usually gets, so equal permissions afterwards
    // show that they were carried over.
    QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Read before the copy, so that the target is compared with the time the source had then.
    const QDateTime modified = QFileInfo(from).lastModified();

    EXPECT_EQ(ShellCopy(nullptr, from, target + QStringLiteral("/a.jpg"), FofSimpleProgress), 0);
    EXPECT_EQ(readFile(target + QStringLiteral("/a.jpg")), bytes);
    EXPECT_EQ(readFile(from), bytes);
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/a.jpg")).lastModified(), modified);
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/a.jpg")).permissions(), QFileInfo(from).permissions());
    // The listing must be exactly this one name; a temporary file left beside it would fail here.
    EXPECT_EQ(EntriesOf(target), QStringList { QStringLiteral("a.jpg") });
    EXPECT_TRUE(prompt.records().empty());
}

TEST_F(ShellOperationsTest, AMissingSourceGivesMinusTwoAndAsksNothing)
{
    ScriptedPrompt prompt;
    // The file is made and then removed, so its folder exists and only the file itself is missing.
    const QString gone = put(source, QStringLiteral("gone.jpg"), "x");
    QFile::remove(gone);
    EXPECT_EQ(ShellCopy(nullptr, gone, target + QStringLiteral("/gone.jpg"), 0), -2);
    EXPECT_EQ(ShellMove(nullptr, gone, target + QStringLiteral("/gone.jpg"), 0), -2);
    EXPECT_EQ(ShellDelete(nullptr, gone, 0x0150), -2);
    EXPECT_EQ(ShellRename(nullptr, gone, source + QStringLiteral("/new.jpg"), 0x0008), -2);
    // An empty source path counts as a missing file too.
    EXPECT_EQ(ShellCopy(nullptr, QString(), target + QStringLiteral("/x"), 0), -2);
    EXPECT_TRUE(prompt.records().empty());
    EXPECT_TRUE(EntriesOf(target).isEmpty());
}

TEST_F(ShellOperationsTest, CollisionsFollowTheFlags)
{
    struct Case {
        const char* what;
        int flags;
        // Empty when the flags alone must settle the collision, with no question.
        std::optional<QMessageBox::StandardButton> answer;
        int result;
        // The bytes under the name that was taken, not those of a renamed copy: in the last case
        // it stays "old" while the new bytes go to "a (2).jpg".
        QByteArray targetAfter;
        QStringList entriesAfter;
    };
    const QStringList justA { QStringLiteral("a.jpg") };
    const std::vector<Case> cases {
        { "asks and keeps the target on No", 0, QMessageBox::No, ShellCancelled, "old", justA },
        { "asks and replaces on Yes", 0, QMessageBox::Yes, 0, "new", justA },
        { "replaces without asking", FofNoConfirmation, std::nullopt, 0, "new", justA },
        { "gives the copy a new name", FofRenameOnCollision, std::nullopt, 0, "old",
            { QStringLiteral("a (2).jpg"), QStringLiteral("a.jpg") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a target that holds only the old a.jpg. After the last case a.jpg
        // and "a (2).jpg" both remain, and the move below the loop depends on that.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        const QString from = put(source, QStringLiteral("a.jpg"), "new");
        const QString to = put(target, QStringLiteral("a.jpg"), "old");
        ScriptedPrompt prompt;
        if (c.answer)
            prompt.answer(*c.answer);
        EXPECT_EQ(ShellCopy(nullptr, from, to, c.flags), c.result);
        EXPECT_EQ(readFile(to), c.targetAfter);
        EXPECT_EQ(EntriesOf(target), c.entriesAfter);
        EXPECT_TRUE(prompt.allAnswered());
        if (c.answer) {
            ASSERT_EQ(prompt.records().size(), 1u);
            EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("置き換えますか")));
            // Only Yes and No are offered, because no batch is open; within a batch the question
            // has more buttons.
            EXPECT_EQ(prompt.records()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
    // The next collision takes the next free number.
    ScriptedPrompt prompt;
    // Both "a.jpg" and "a (2).jpg" are taken by now, so the moved file becomes "a (3).jpg".
    EXPECT_EQ(
        ShellMove(nullptr, source + QStringLiteral("/a.jpg"), target + QStringLiteral("/a.jpg"), FofRenameOnCollision),
        0);
    EXPECT_EQ(readFile(target + QStringLiteral("/a (3).jpg")), "new");
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/a.jpg")));
}

TEST_F(ShellOperationsTest, CopyingAFileOntoItselfIsRefusedAndKeepsIt)
{
    const QByteArray bytes = PatternBytes(100000, 2);
    const QString path = put(source, QStringLiteral("self.jpg"), bytes);
    // The flag that skips the replace question must not skip this refusal: replacing a file with
    // itself could destroy the only copy. The message is shown for each of the flags, so each
    // round needs its own Ok.
    for (int flags : { 0, FofNoConfirmation, FofSimpleProgress }) {
        ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        // The extra "/./" spells the same file differently, so comparing the two path strings as
        // they stand would not notice it.
        EXPECT_EQ(ShellCopy(nullptr, path, source + QStringLiteral("/./self.jpg"), flags), ShellSameFile);
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_EQ(prompt.records()[0].title, QStringLiteral("ファイルのコピー"));
        EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("同じファイル")));
        EXPECT_EQ(readFile(path), bytes);
    }
    ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    // A move onto the very same path is refused as well, rather than counted as done.
    EXPECT_EQ(ShellMove(nullptr, path, path, FofNoConfirmation), ShellSameFile);
    EXPECT_EQ(readFile(path), bytes);
    // Asked for a new name, the shell makes a second copy beside it instead.
    EXPECT_EQ(ShellCopy(nullptr, path, path, FofRenameOnCollision), 0);
    EXPECT_EQ(readFile(source + QStringLiteral("/self (2).jpg")), bytes);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(ShellOperationsTest, MovesWithinAndAcrossFileSystemsLeaveOneCompleteFile)
{
    ScriptedPrompt prompt;
    const QByteArray bytes = PatternBytes(2 * 1024 * 1024 + 5, 3);
    const QString from = put(source, QStringLiteral("m.jpg"), bytes);
    // Source and target lie side by side in the temporary folder, so this is the move within one
    // file system.
    EXPECT_EQ(ShellMove(nullptr, from, target + QStringLiteral("/m.jpg"), FofSimpleProgress), 0);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(readFile(target + QStringLiteral("/m.jpg")), bytes);

    // Asked for only now, so the move above is checked even on a machine where the rest is
    // skipped.
    const QString other = otherFileSystem();
    if (other.isEmpty())
        GTEST_SKIP() << "no second file system (/dev/shm) on this machine";
    // A rename cannot cross file systems, so the bytes have to be copied and the source removed
    // afterwards. The checks below cover both halves: the old name is gone, and the new folder
    // holds one complete file and nothing else.
    EXPECT_EQ(
        ShellMove(nullptr, target + QStringLiteral("/m.jpg"), other + QStringLiteral("/m.jpg"), FofSimpleProgress), 0);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/m.jpg")));
    EXPECT_EQ(readFile(other + QStringLiteral("/m.jpg")), bytes);
    EXPECT_EQ(EntriesOf(other), QStringList { QStringLiteral("m.jpg") });

    // Back again onto a taken name: the shell picks a new one.
    put(source, QStringLiteral("m.jpg"), "taken");
    EXPECT_EQ(
        ShellMove(nullptr, other + QStringLiteral("/m.jpg"), source + QStringLiteral("/m.jpg"), FofRenameOnCollision),
        0);
    EXPECT_EQ(readFile(source + QStringLiteral("/m (2).jpg")), bytes);
    EXPECT_EQ(readFile(source + QStringLiteral("/m.jpg")), "taken");
    EXPECT_TRUE(EntriesOf(other).isEmpty());
    // None of the three moves asked anything, not even the one onto a taken name.
    EXPECT_TRUE(prompt.records().empty());
}

TEST_F(ShellOperationsTest, AFullDiskLeavesNoPartFileAndTheSourceWhole)
{
    const QString small = tempPath(QStringLiteral("small"));
    // The file below has 1048576 bytes and this disk only 262144, so the write must run out of
    // space partway.
    testing::TmpfsMount mount(small, QStringLiteral("256k"));
    // Mounting usually needs special rights, so the test skips where they are lacking.
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.error().toStdString();
    const QByteArray bytes = PatternBytes(1024 * 1024, 4);
    const QString from = put(source, QStringLiteral("big.jpg"), bytes);
    put(small, QStringLiteral("big.jpg"), "previous");

    // 0 stands for a copy allowed to replace big.jpg, 1 for a move allowed to pick a new name. The
    // flags settle the name in both cases, so the lack of space is the only thing left to stop
    // them.
    for (auto [operation, flags] : { std::pair { 0, FofNoConfirmation }, std::pair { 1, FofRenameOnCollision } }) {
        ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        const QString to = small + QStringLiteral("/big.jpg");
        const int result = operation == 0 ? ShellCopy(nullptr, from, to, flags) : ShellMove(nullptr, from, to, flags);
        EXPECT_EQ(result, ShellFailed);
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("ディスクの空き領域が不足しています")))
            << prompt.records()[0].text.toStdString();
        // For the move this matters most: the source may go only once the target is complete.
        EXPECT_EQ(readFile(from), bytes);
        // Rules out a part file as well as a half-written "big (2).jpg".
        EXPECT_EQ(EntriesOf(small), QStringList { QStringLiteral("big.jpg") });
        // The old file survives even where replacing it was allowed, so it must not be given up
        // before the new content is whole.
        EXPECT_EQ(readFile(small + QStringLiteral("/big.jpg")), "previous");
    }
}

TEST_F(ShellOperationsTest, AMoveWhoseSourceCannotBeRemovedStaysAtTheSource)
{
    const QString locked = tempPath(QStringLiteral("locked"));
    testing::TmpfsMount mount(locked, QStringLiteral("4m"));
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.error().toStdString();
    const QByteArray bytes = PatternBytes(500000, 5);
    const QString from = put(locked, QStringLiteral("keep.jpg"), bytes);
    // The file has to be put there first, since nothing can be written after this. A read-only
    // mount also stops the superuser, whom permission bits would not.
    ASSERT_TRUE(mount.remountReadOnly());

    ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    // The bytes can be read and copied to the target, but the source cannot be removed. A copy
    // left there would make two files out of a move, so the target must end up empty.
    EXPECT_EQ(ShellMove(nullptr, from, target + QStringLiteral("/keep.jpg"), FofSimpleProgress), ShellFailed);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("書き込み禁止")))
        << prompt.records()[0].text.toStdString();
    EXPECT_EQ(readFile(from), bytes);
    EXPECT_TRUE(EntriesOf(target).isEmpty());

    // The same disk as a target refuses the copy with its own message.
    const QString other = put(source, QStringLiteral("other.jpg"), "o");
    // The same prompt goes on, with the first message still in its records; that is why the check
    // below looks at the last one.
    prompt.answer(QMessageBox::Ok);
    EXPECT_EQ(ShellCopy(nullptr, other, locked + QStringLiteral("/other.jpg"), 0), ShellFailed);
    EXPECT_TRUE(prompt.records().back().text.contains(QStringLiteral("書き込み禁止")));
}

TEST_F(ShellOperationsTest, FoldersAreCopiedAndMovedWholeButNeverIntoThemselves)
{
    ScriptedPrompt prompt;
    const QString album = source + QStringLiteral("/album");
    // A plain file, one in a subfolder and one with a dot name: a copy that skips hidden entries
    // or does not go down into folders would lose one of them.
    put(album, QStringLiteral("one.jpg"), PatternBytes(70000, 6));
    put(album, QStringLiteral("deep/two.jpg"), PatternBytes(50000, 7));
    put(album, QStringLiteral(".hidden"), "h");

    EXPECT_EQ(ShellCopy(nullptr, album, target + QStringLiteral("/album"), 0), 0);
    EXPECT_EQ(readFile(target + QStringLiteral("/album/deep/two.jpg")), PatternBytes(50000, 7));
    EXPECT_EQ(EntriesOf(target + QStringLiteral("/album")),
        (QStringList { QStringLiteral(".hidden"), QStringLiteral("deep"), QStringLiteral("one.jpg") }));

    prompt.answer(QMessageBox::Ok);
    // The target lies inside the folder being copied, so a copy could keep meeting its own output.
    // The check below shows that the refusal comes before anything is created in "deep".
    EXPECT_EQ(ShellCopy(nullptr, album, album + QStringLiteral("/deep/album"), 0), ShellTargetInside);
    EXPECT_TRUE(EntriesOf(album + QStringLiteral("/deep")) == QStringList { QStringLiteral("two.jpg") });

    const QString other = otherFileSystem();
    if (other.isEmpty())
        GTEST_SKIP() << "no second file system (/dev/shm) on this machine";
    // Across file systems the whole tree has to be copied before the old one is removed, so both
    // the content at the new place and the absence of the old folder are checked.
    EXPECT_EQ(ShellMove(nullptr, album, other + QStringLiteral("/album"), 0), 0);
    EXPECT_FALSE(QFileInfo::exists(album));
    EXPECT_EQ(readFile(other + QStringLiteral("/album/one.jpg")), PatternBytes(70000, 6));
    EXPECT_EQ(EntriesOf(other), QStringList { QStringLiteral("album") });
}

TEST_F(ShellOperationsTest, RenameStaysInItsFolder)
{
    const QString a = put(source, QStringLiteral("a.jpg"), "a");
    put(source, QStringLiteral("b.jpg"), "b");
    QDir().mkpath(source + QStringLiteral("/sub"));

    // One rename that must fail, with a piece of the text its message must contain. The file keeps
    // its name each time, so all the cases can share it.
    struct Refused {
        const char* what;
        QString newPath;
        int flags;
        int result;
        QString message;
    };
    // The first two cases carry the flag that finds a free name, which must not get a path with a
    // separator past the name check. Without that flag, a taken name is refused outright; no
    // question about replacing it is asked.
    const std::vector<Refused> refused {
        { "a separator would move it", source + QStringLiteral("/sub/a.jpg"), FofRenameOnCollision, ShellBadName,
            QStringLiteral("「/」") },
        { "a climb out of the folder", source + QStringLiteral("/../a.jpg"), FofRenameOnCollision, ShellBadName,
            QStringLiteral("「/」") },
        { "another folder altogether", target + QStringLiteral("/a.jpg"), 0, ShellBadName,
            QStringLiteral("別のフォルダ") },
        { "an empty name", source + QStringLiteral("/"), 0, ShellBadName, QStringLiteral("正しくありません") },
        { "a taken name without new-name flag", source + QStringLiteral("/b.jpg"), 0, ShellNameTaken,
            QStringLiteral("既に存在") },
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        EXPECT_EQ(ShellRename(nullptr, a, r.newPath, r.flags), r.result);
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_EQ(prompt.records()[0].title, QStringLiteral("名前の変更"));
        EXPECT_TRUE(prompt.records()[0].text.contains(r.message)) << prompt.records()[0].text.toStdString();
        EXPECT_EQ(readFile(a), "a");
    }
    EXPECT_TRUE(EntriesOf(source + QStringLiteral("/sub")).isEmpty());
    EXPECT_TRUE(EntriesOf(target).isEmpty());

    ScriptedPrompt prompt;
    // The name is taken only by the file itself, so this succeeds quietly instead of reporting a
    // taken name.
    EXPECT_EQ(ShellRename(nullptr, a, source + QStringLiteral("/a.jpg"), 0), 0);
    // With the flag, the taken name leads to "b (2).jpg", and b.jpg keeps its own content.
    EXPECT_EQ(ShellRename(nullptr, a, source + QStringLiteral("/b.jpg"), FofRenameOnCollision), 0);
    EXPECT_EQ(readFile(source + QStringLiteral("/b (2).jpg")), "a");
    EXPECT_EQ(readFile(source + QStringLiteral("/b.jpg")), "b");
    // A folder may be given with a trailing slash; the part before it is still taken as its name.
    EXPECT_EQ(ShellRename(nullptr, source + QStringLiteral("/sub/"), source + QStringLiteral("/pictures"), 0), 0);
    EXPECT_TRUE(QFileInfo(source + QStringLiteral("/pictures")).isDir());
    EXPECT_TRUE(prompt.records().empty());
}

TEST_F(ShellOperationsTest, DeleteGoesToTheTrashAskingOnlyWithoutNoConfirmation)
{
    testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const QString quiet = put(source, QStringLiteral("quiet.jpg"), "q");
    const QString asked = put(source, QStringLiteral("asked.jpg"), "a");
    const QString folder = source + QStringLiteral("/Old");
    put(folder, QStringLiteral("in.jpg"), "i");

    ScriptedPrompt prompt;
    // These flags go to the Trash without a question, unlike FofAllowUndo alone further down.
    EXPECT_EQ(ShellDelete(nullptr, quiet, 0x0150), 0);
    EXPECT_TRUE(prompt.records().empty());
    EXPECT_FALSE(QFileInfo::exists(quiet));
    EXPECT_EQ(readFile(trash.filesFolder() + QStringLiteral("/quiet.jpg")), "q");
    // The desktop Trash keeps a .trashinfo file for each entry, named after it, which records
    // where the entry came from and when it was deleted.
    const QByteArray info = readFile(trash.infoFolder() + QStringLiteral("/quiet.jpg.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
    // The path is percent-encoded, but its slashes stay as they are.
    EXPECT_TRUE(info.contains("Path=" + QUrl::toPercentEncoding(quiet, "/"))) << info.toStdString();
    EXPECT_TRUE(info.contains("DeletionDate="));

    // Answers are used in order: No keeps the file and gives ShellCancelled, so the second call
    // can ask about the same file again and delete it on Yes.
    prompt.answer(QMessageBox::No).answer(QMessageBox::Yes);
    EXPECT_EQ(ShellDelete(nullptr, asked, FofAllowUndo), ShellCancelled);
    EXPECT_TRUE(QFileInfo::exists(asked));
    EXPECT_EQ(ShellDelete(nullptr, asked, FofAllowUndo), 0);
    EXPECT_FALSE(QFileInfo::exists(asked));
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("「asked.jpg」をごみ箱に移動しますか？"));

    prompt.answer(QMessageBox::Yes);
    EXPECT_EQ(ShellDelete(nullptr, folder, FofAllowUndo), 0);
    // The question for a folder says that its contents go too, which the one for a file does not.
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("フォルダ「Old」とその内容をすべてごみ箱に移動しますか？"));
    EXPECT_EQ(readFile(trash.filesFolder() + QStringLiteral("/Old/in.jpg")), "i");

    // Without the undo flag the file is deleted for good.
    const QString gone = put(source, QStringLiteral("gone.jpg"), "g");
    // No question and no Trash: the flag only silences the question, and without FofAllowUndo
    // nothing is kept.
    EXPECT_EQ(ShellDelete(nullptr, gone, FofNoConfirmation), 0);
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(QFileInfo::exists(trash.filesFolder() + QStringLiteral("/gone.jpg")));
}

// A fresh account has no ~/.local/share yet; the Trash is made there, and a
// Trash that cannot be made anywhere sensible is a failure that keeps the file.
TEST_F(ShellOperationsTest, TheTrashLivesInTheUsersDataFolderOrNowhere)
{
    const QString working = tempPath(QStringLiteral("working"));
    QDir().mkpath(working);
    const QString previousFolder = QDir::currentPath();
    // The working folder is an empty one of the test's own, so a Trash made by mistake under a
    // relative path would show up in it.
    QDir::setCurrent(working);
    const QString fresh = put(source, QStringLiteral("fresh.jpg"), "f");
    const QString kept = put(source, QStringLiteral("kept.jpg"), "k");
    {
        // Neither "new-account" nor the folders below it exist yet, so the delete has to make the
        // whole chain.
        testing::PrivateTrash trash(tempPath(QStringLiteral("new-account/.local/share")));
        ScriptedPrompt prompt;
        EXPECT_EQ(ShellDelete(nullptr, fresh, 0x0150), 0);
        EXPECT_EQ(readFile(trash.filesFolder() + QStringLiteral("/fresh.jpg")), "f");
        EXPECT_TRUE(prompt.records().empty());
    }
    {
        // Its place lies under a file, so no folder can be made there.
        put(tempPath(), QStringLiteral("not-a-folder"), "x");
        testing::PrivateTrash trash(tempPath(QStringLiteral("not-a-folder/share")));
        ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        // Any failure code will do. What counts is that the file is neither lost nor deleted for
        // good when the Trash cannot take it, and that the user is told once.
        EXPECT_NE(ShellDelete(nullptr, kept, 0x0150), 0);
        EXPECT_EQ(readFile(kept), "k");
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("ごみ箱に移動できません")))
            << prompt.records()[0].text.toStdString();
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previousFolder);
    EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
        << "nothing lands in the working folder";
}

} // namespace
} // namespace pictorn
