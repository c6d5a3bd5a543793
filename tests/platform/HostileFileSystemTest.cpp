// Copy, move, Trash and delete in folders shared with another account and on
// odd file systems: a part folder planted by another account whose subfolder
// keeps turning into a symbolic link, a destination reached through a link
// into the source, pipes, sockets and device nodes, and symbolic links of
// every kind. What the user did not choose is never touched, and nothing is
// reported done that was skipped.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "FileOpsTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/lib_FileCopy.h"
#include "platform/FileTransfer.h"

namespace pictorn {
namespace {

using testing::AsNobody;
using testing::EntriesOf;
using testing::FileChecksum;
using testing::HostileChild;
using testing::PatternBytes;
using testing::TmpfsMount;

bool IsRoot()
{
    return ::geteuid() == 0;
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

struct stat Lstat(const QString& path)
{
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

QString LinkText(const QString& path)
{
    char text[4096];
    const ssize_t length = ::readlink(Native(path).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, static_cast<qsizetype>(length)));
}

bool Exists(const QString& path)
{
    return Lstat(path).st_mode != 0;
}

// Every entry below folder (links not followed) with its kind and checksum,
// to tell a tree that nobody touched.
QStringList Snapshot(const QString& folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const struct stat info = Lstat(path);
        QString line = path.mid(folder.size()) + QStringLiteral(" %1").arg(info.st_mode, 0, 8);
        if (S_ISREG(info.st_mode))
            line += QStringLiteral(" %1").arg(FileChecksum(path));
        else if (S_ISLNK(info.st_mode))
            line += QStringLiteral(" -> ") + LinkText(path);
        lines << line;
    }
    lines.sort();
    return lines;
}

class HostileFileSystemTest : public testing::AppTest {
protected:
    QString put(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    // The user's private folder of 50 pictures, named as the hostile
    // account names its own files.
    QString makeVictim()
    {
        const QString victim = tempPath(QStringLiteral("private"));
        for (int i = 0; i < 50; ++i)
            put(victim + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar(u'0')), PatternBytes(300, i));
        ::chmod(Native(victim).constData(), 0700);
        return victim;
    }

    // A folder anybody may write to, as /tmp, that the other account can reach.
    QString makeShared(const QString& name)
    {
        const QString shared = tempPath(name);
        QDir().mkpath(shared);
        ::chmod(Native(tempPath()).constData(), 0711);
        ::chmod(Native(shared).constData(), 01777);
        return shared;
    }

    // A folder on another file system than the test's: a tmpfs as root, else /dev/shm.
    QString otherDisk()
    {
        if (IsRoot()) {
            volume_ = std::make_unique<TmpfsMount>(tempPath(QStringLiteral("other")), QStringLiteral("64m"));
            if (volume_->mounted())
                return tempPath(QStringLiteral("other"));
        }
        struct stat shm {};
        if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == Lstat(tempPath()).st_dev)
            return {};
        shm_ = std::make_unique<testing::TempFolder>("pictorn-test", "/dev/shm");
        return QString::fromStdString(shm_->Path().string());
    }

    std::unique_ptr<TmpfsMount> volume_;
    std::unique_ptr<testing::TempFolder> shm_;
};

// ---------------------------------------------------------------------------
// A tree being removed while another account keeps swapping one of its
// subfolders for a symbolic link to the user's private folder.

TEST_F(HostileFileSystemTest, DeletingATreeNeverReachesWhereASwappedInLinkLeads)
{
    const QString victim = makeVictim();
    const QStringList victimBefore = Snapshot(victim);
    const QString shared = makeShared(QStringLiteral("shared"));
    const QString tree = shared + QStringLiteral("/tree");
    const QByteArray sub = Native(tree + QStringLiteral("/sub"));
    const QByteArray held = Native(tree + QStringLiteral("/held"));
    const QByteArray target = Native(victim);

    HostileChild child([&] {
        ::rename(sub.constData(), held.constData());
        ::symlink(target.constData(), sub.constData());
        ::unlink(sub.constData());
        ::rename(held.constData(), sub.constData());
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitForProgress());

    testing::AnsweringPrompt prompt(true);
    const QString stage = tempPath(QStringLiteral("stage"));
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // Each round's tree is made in private and then put in place whole,
        // so making it never writes through the other account's link.
        const QString made = stage + QStringLiteral("/tree");
        for (int i = 0; i < 50; ++i)
            put(made + QStringLiteral("/sub/p%1.jpg").arg(i, 2, 10, QChar(u'0')), "theirs");
        ::chmod(Native(made).constData(), 0777);
        ::chmod(Native(made + QStringLiteral("/sub")).constData(), 0777);
        if (Exists(tree))
            ASSERT_EQ(
                ::rename(Native(tree).constData(), Native(stage + QStringLiteral("/left%1").arg(round)).constData()),
                0);
        ASSERT_EQ(::rename(Native(made).constData(), Native(tree).constData()), 0);

        ShellDelete(nullptr, tree, FofNoConfirmation);
        ASSERT_EQ(Snapshot(victim), victimBefore) << "the private folder lost files";
    }
    EXPECT_TRUE(child.waitForProgress()) << "the other account stopped swapping";
}

// ---------------------------------------------------------------------------
// Another account plants the part a copy will look for (its name is
// predictable) and keeps swapping a subfolder of it for a link to the user's
// private folder while the user copies into the shared folder.

struct PlantedCase {
    const char* name;
    bool folder; // a folder is copied, else a file
};

class PlantedPartTest : public HostileFileSystemTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedPartTest, CopiesGoAroundItAndThePrivateFolderStaysWhole)
{
    const PlantedCase& c = GetParam();
    const QString victim = makeVictim();
    const QStringList victimBefore = Snapshot(victim);
    const QString shared = makeShared(QStringLiteral("shared"));
    const QString camera = tempPath(QStringLiteral("camera"));
    const QString name = c.folder ? QStringLiteral("album") : QStringLiteral("p.jpg");
    const QString source = camera + u'/' + name;
    const QByteArray bytes = PatternBytes(20000, 7);
    put(c.folder ? source + QStringLiteral("/one.jpg") : source, bytes);

    const QString part = shared + u'/' + PartFileName(name);
    const QByteArray partPath = Native(part);
    const QByteArray sub = Native(part + QStringLiteral("/sub"));
    const QByteArray held = Native(part + QStringLiteral("/held"));
    const QByteArray link = Native(part + QStringLiteral("/link"));
    const QByteArray target = Native(victim);
    // Its files carry the private folder's names, prepared before the fork.
    std::vector<QByteArray> planted;
    for (int i = 0; i < 50; ++i)
        planted.push_back(sub + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar(u'0')).toLatin1());

    HostileChild child([&] {
        ::mkdir(partPath.constData(), 0777);
        if (::mkdir(sub.constData(), 0777) == 0) {
            for (const QByteArray& file : planted)
                ::close(::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        }
        ::symlink(target.constData(), link.constData());
        ::rename(sub.constData(), held.constData());
        ::rename(link.constData(), sub.constData());
        ::rename(sub.constData(), link.constData());
        ::rename(held.constData(), sub.constData());
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitForProgress());

    testing::AnsweringPrompt prompt(true);
    const QString copy = shared + u'/' + name;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        if (c.folder)
            RemovePath(copy);
        ASSERT_EQ(ShellCopy(nullptr, source, copy, FofSimpleProgress | FofNoConfirmation), 0);
        ASSERT_EQ(Snapshot(victim), victimBefore) << "the private folder lost files";
        if (child.asAnotherAccount()) {
            const struct stat info = Lstat(part);
            ASSERT_TRUE(S_ISDIR(info.st_mode)) << "another account's part was removed";
            ASSERT_EQ(info.st_uid, AsNobody::Nobody);
        }
    }
    EXPECT_TRUE(child.waitForProgress()) << "the other account stopped swapping";
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(FileChecksum(c.folder ? copy + QStringLiteral("/one.jpg") : copy),
        FileChecksum(camera + u'/' + (c.folder ? name + QStringLiteral("/one.jpg") : name)));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedPartTest,
    ::testing::Values(PlantedCase { "File", false }, PlantedCase { "Folder", true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A folder copied or moved into itself through a symbolic link is refused as
// the direct case is, before anything is written.

struct IntoItselfCase {
    const char* name;
    const char* linkTo;      // what the link "shown" beside the album names
    const char* destination; // below the test folder
};

class IntoItselfTest : public HostileFileSystemTest, public ::testing::WithParamInterface<IntoItselfCase> {};

TEST_P(IntoItselfTest, IsRefusedAsTheDirectCaseWithNothingWritten)
{
    const IntoItselfCase& c = GetParam();
    const QString root = tempPath(QStringLiteral("x"));
    const QString album = root + QStringLiteral("/a");
    put(album + QStringLiteral("/one.jpg"), PatternBytes(5000, 1));
    put(album + QStringLiteral("/deep/two.jpg"), PatternBytes(5000, 2));
    ASSERT_EQ(::symlink(c.linkTo, Native(root + QStringLiteral("/shown")).constData()), 0);
    const QString destination = root + u'/' + QString::fromLatin1(c.destination);

    for (bool move : { false, true }) {
        SCOPED_TRACE(move ? "move" : "copy");
        const auto run = [&](const QString& to) {
            return move ? ShellMove(nullptr, album, to, 0) : ShellCopy(nullptr, album, to, 0);
        };
        testing::ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        ASSERT_EQ(run(album + QStringLiteral("/deep/a")), ShellTargetInside);
        const QStringList before = Snapshot(root);
        EXPECT_EQ(run(destination), ShellTargetInside);
        ASSERT_EQ(prompt.records().size(), 2u);
        EXPECT_EQ(prompt.records()[1].text, prompt.records()[0].text);
        EXPECT_EQ(Snapshot(root), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, IntoItselfTest,
    ::testing::Values(IntoItselfCase { "LinkToASubfolder", "a/deep", "shown/a" },
        IntoItselfCase { "LinkToTheFolderItself", "a", "shown/a" },
        IntoItselfCase { "LinkClimbingBack", "a/..", "shown/a/a" },
        IntoItselfCase { "FolderNotMadeYet", "a/deep", "shown/new/a" }),
    [](const auto& info) { return std::string(info.param.name); });

// Should the source gain the target folder after the check, the tree copy
// still never descends into the folder it is writing.
TEST_F(HostileFileSystemTest, ATreeCopyNeverDescendsIntoItsOwnPart)
{
    const QString album = tempPath(QStringLiteral("a"));
    put(album + QStringLiteral("/deep/two.jpg"), PatternBytes(5000, 2));
    const QStringList before = Snapshot(album);
    PartFile part;
    const TransferStatus status = CopyTreeToTemporary(album, album + QStringLiteral("/deep"), QStringLiteral("a"), {},
        part);
    EXPECT_TRUE(status.intoItself);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(part.empty());
    EXPECT_EQ(Snapshot(album), before);
}

// ---------------------------------------------------------------------------
// Pipes, sockets and device nodes are made again at the target, or the whole
// folder stays where it was with a message naming the entry.

class SpecialEntriesTest : public HostileFileSystemTest {
protected:
    // A folder with a picture, a pipe, a socket and (as root) a device node;
    // false when the device node could not be made.
    bool makeAlbum(const QString& album)
    {
        put(album + QStringLiteral("/photo.jpg"), PatternBytes(40000, 3));
        EXPECT_EQ(::mkfifo(Native(album + QStringLiteral("/pipe")).constData(), 0640), 0);
        EXPECT_EQ(::mknod(Native(album + QStringLiteral("/socket")).constData(), S_IFSOCK | 0600, 0), 0);
        return IsRoot()
            && ::mknod(Native(album + QStringLiteral("/deep/null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    }

    static void expectAlbum(const QString& album, bool withDevice)
    {
        EXPECT_TRUE(S_ISFIFO(Lstat(album + QStringLiteral("/pipe")).st_mode));
        EXPECT_EQ(Lstat(album + QStringLiteral("/pipe")).st_mode & 07777, 0640u);
        EXPECT_TRUE(S_ISSOCK(Lstat(album + QStringLiteral("/socket")).st_mode));
        if (withDevice) {
            const struct stat device = Lstat(album + QStringLiteral("/deep/null"));
            EXPECT_TRUE(S_ISCHR(device.st_mode));
            EXPECT_EQ(device.st_rdev, makedev(1, 3));
        }
    }
};

TEST_F(SpecialEntriesTest, AreMadeAgainWhenAFolderIsCopiedOrMovedToAnotherDisk)
{
    const QString elsewhere = otherDisk();
    if (elsewhere.isEmpty())
        GTEST_SKIP() << "no second file system here";
    const QString album = tempPath(QStringLiteral("camera/album"));
    QDir().mkpath(album + QStringLiteral("/deep"));
    const bool withDevice = makeAlbum(album);
    const quint64 photo = FileChecksum(album + QStringLiteral("/photo.jpg"));
    testing::ScriptedPrompt prompt;

    EXPECT_EQ(ShellCopy(nullptr, album, elsewhere + QStringLiteral("/copy"), 0), 0);
    expectAlbum(elsewhere + QStringLiteral("/copy"), withDevice);
    EXPECT_EQ(FileChecksum(elsewhere + QStringLiteral("/copy/photo.jpg")), photo);

    EXPECT_EQ(ShellMove(nullptr, album, elsewhere + QStringLiteral("/moved"), 0), 0);
    expectAlbum(elsewhere + QStringLiteral("/moved"), withDevice);
    EXPECT_EQ(FileChecksum(elsewhere + QStringLiteral("/moved/photo.jpg")), photo);
    EXPECT_FALSE(Exists(album));
    EXPECT_TRUE(prompt.records().empty());
}

// A pipe chosen on its own is made again too, and never waited on.
TEST_F(SpecialEntriesTest, APipeNamedLikeAPictureIsCopiedAsAPipe)
{
    const QString elsewhere = otherDisk();
    if (elsewhere.isEmpty())
        GTEST_SKIP() << "no second file system here";
    const QString pipe = tempPath(QStringLiteral("camera/x.jpg"));
    QDir().mkpath(tempPath(QStringLiteral("camera")));
    ASSERT_EQ(::mkfifo(Native(pipe).constData(), 0600), 0);
    QDir().mkpath(tempPath(QStringLiteral("card")));
    testing::ScriptedPrompt prompt;

    EXPECT_EQ(ShellCopy(nullptr, pipe, tempPath(QStringLiteral("card/x.jpg")), 0), 0);
    EXPECT_TRUE(S_ISFIFO(Lstat(tempPath(QStringLiteral("card/x.jpg"))).st_mode));
    EXPECT_EQ(ShellMove(nullptr, pipe, elsewhere + QStringLiteral("/x.jpg"), 0), 0);
    EXPECT_TRUE(S_ISFIFO(Lstat(elsewhere + QStringLiteral("/x.jpg")).st_mode));
    EXPECT_FALSE(Exists(pipe));
    EXPECT_EQ(EntriesOf(elsewhere), QStringList { QStringLiteral("x.jpg") });
    EXPECT_TRUE(prompt.records().empty());
}

// Without the right to make a device node, the folder is not moved (nor said
// to be copied) and the message names the entry.
TEST_F(SpecialEntriesTest, ADeviceNodeThatCannotBeMadeKeepsTheFolderWhole)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a device node for the test";
    const QString elsewhere = otherDisk();
    if (elsewhere.isEmpty())
        GTEST_SKIP() << "no second file system here";
    const QString album = tempPath(QStringLiteral("camera/album"));
    QDir().mkpath(album + QStringLiteral("/deep"));
    if (!makeAlbum(album))
        GTEST_SKIP() << "this machine lets nobody make device nodes";
    const QStringList before = Snapshot(album);

    std::vector<int> results;
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    {
        AsNobody nobody(tempPath());
        ASSERT_TRUE(nobody.ok());
        results.push_back(ShellMove(nullptr, album, elsewhere + QStringLiteral("/album"), 0));
        results.push_back(ShellCopy(nullptr, album, elsewhere + QStringLiteral("/album"), 0));
    }
    EXPECT_EQ(results, (std::vector<int> { ShellFailed, ShellFailed }));
    ASSERT_EQ(prompt.records().size(), 2u);
    for (const testing::PromptRecord& record : prompt.records())
        EXPECT_TRUE(record.text.contains(QStringLiteral("「deep/null」"))) << record.text.toStdString();
    EXPECT_EQ(Snapshot(album), before);
    EXPECT_TRUE(EntriesOf(elsewhere).isEmpty()) << EntriesOf(elsewhere).join(u' ').toStdString();
}

// ---------------------------------------------------------------------------
// One rule for symbolic links: a link stays a link, whether it is chosen
// itself or lies inside a chosen folder, and whether its target exists or not.

enum class LinkOperation { Copy, Move, MoveAcrossDisks, Trash, Delete };

class SymlinkRuleTest : public HostileFileSystemTest, public ::testing::WithParamInterface<LinkOperation> {};

TEST_P(SymlinkRuleTest, ALinkStaysALink)
{
    const LinkOperation operation = GetParam();
    const testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    QString target = tempPath(QStringLiteral("card"));
    if (operation == LinkOperation::MoveAcrossDisks) {
        target = otherDisk();
        if (target.isEmpty())
            GTEST_SKIP() << "no second file system here";
    }
    QDir().mkpath(target);
    const QString photos = tempPath(QStringLiteral("photos"));
    put(photos + QStringLiteral("/real.jpg"), "real");
    put(photos + QStringLiteral("/album/one.jpg"), "one");
    put(photos + QStringLiteral("/withlinks/own.jpg"), "own");
    const std::map<QString, QString> links {
        { QStringLiteral("link.jpg"), QStringLiteral("real.jpg") },
        { QStringLiteral("folderlink"), QStringLiteral("album") },
        { QStringLiteral("dangling.jpg"), QStringLiteral("missing.jpg") },
        { QStringLiteral("withlinks/nested.jpg"), QStringLiteral("../real.jpg") },
        { QStringLiteral("withlinks/nested-dangling.jpg"), QStringLiteral("nowhere.jpg") },
    };
    for (const auto& [name, text] : links)
        ASSERT_EQ(::symlink(Native(text).constData(), Native(photos + u'/' + name).constData()), 0);
    const QStringList albumBefore = Snapshot(photos + QStringLiteral("/album"));

    testing::ScriptedPrompt prompt;
    const QString where = operation == LinkOperation::Trash ? trash.filesFolder() : target;
    for (const QString& chosen : { QStringLiteral("link.jpg"), QStringLiteral("folderlink"),
             QStringLiteral("dangling.jpg"), QStringLiteral("withlinks") }) {
        SCOPED_TRACE(chosen.toStdString());
        const QString from = photos + u'/' + chosen;
        const QString to = target + u'/' + chosen;
        int result = -100;
        switch (operation) {
        case LinkOperation::Copy: result = ShellCopy(nullptr, from, to, FofSimpleProgress); break;
        case LinkOperation::Move:
        case LinkOperation::MoveAcrossDisks: result = ShellMove(nullptr, from, to, FofSimpleProgress); break;
        case LinkOperation::Trash:
            result = ShellDelete(nullptr, from, FofSimpleProgress | FofAllowUndo | FofNoConfirmation);
            break;
        case LinkOperation::Delete: result = ShellDelete(nullptr, from, FofNoConfirmation); break;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Exists(from), operation == LinkOperation::Copy);
        if (operation == LinkOperation::Delete)
            continue;
        for (const auto& [name, text] : links) {
            if (name != chosen && !name.startsWith(chosen + u'/'))
                continue;
            const QString arrived = where + u'/' + name;
            EXPECT_TRUE(S_ISLNK(Lstat(arrived).st_mode)) << name.toStdString() << " is no link";
            EXPECT_EQ(LinkText(arrived), text) << name.toStdString();
        }
    }
    if (operation != LinkOperation::Delete)
        EXPECT_EQ(readFile(where + QStringLiteral("/withlinks/own.jpg")), "own");
    // What the links name is never copied, moved or removed with them.
    EXPECT_EQ(readFile(photos + QStringLiteral("/real.jpg")), "real");
    EXPECT_EQ(Snapshot(photos + QStringLiteral("/album")), albumBefore);
    for (const testing::PromptRecord& record : prompt.records())
        ADD_FAILURE() << "asked: " << record.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operations, SymlinkRuleTest,
    ::testing::Values(LinkOperation::Copy, LinkOperation::Move, LinkOperation::MoveAcrossDisks, LinkOperation::Trash,
        LinkOperation::Delete),
    [](const auto& info) {
        switch (info.param) {
        case LinkOperation::Copy: return std::string("Copy");
        case LinkOperation::Move: return std::string("Move");
        case LinkOperation::MoveAcrossDisks: return std::string("MoveAcrossDisks");
        case LinkOperation::Trash: return std::string("Trash");
        case LinkOperation::Delete: break;
        }
        return std::string("Delete");
    });

// ---------------------------------------------------------------------------
// A volume whose Trash cannot be used says so in words and keeps the file.

TEST_F(HostileFileSystemTest, AVolumeWithoutAUsableTrashSaysSoAndKeepsTheFile)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root to mount a volume of its own";
    const testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const QString stick = tempPath(QStringLiteral("stick"));
    TmpfsMount volume(stick, QStringLiteral("4m"));
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << volume.error().toStdString();
    // A file where the volume's Trash folders would go, so none can be made.
    put(stick + QStringLiteral("/.Trash-%1").arg(::getuid()), "not a folder");
    put(stick + QStringLiteral("/.Trash"), "not a folder");
    const QString photo = put(stick + QStringLiteral("/photo.jpg"), "photo");

    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    EXPECT_EQ(ShellDelete(nullptr, photo, FofSimpleProgress | FofAllowUndo | FofNoConfirmation), ShellFailed);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("このドライブではごみ箱を使えません")))
        << prompt.records()[0].text.toStdString();
    EXPECT_FALSE(prompt.records()[0].text.contains(QStringLiteral("エラー番号")))
        << prompt.records()[0].text.toStdString();
    EXPECT_EQ(readFile(photo), "photo");
}

} // namespace
} // namespace pictorn
