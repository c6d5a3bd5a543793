// The Trash as other programs read it: records that trash-cli lists and
// restores and GLib decodes byte for byte, the volume's own Trash, volumes
// with no Trash the user may use, links, and disks too full for a record.

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "TrashTestSupport.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Trash.h"

namespace pictorn {
namespace {

using testing::Exists;
using testing::ParentPath;
using testing::ReadBytes;
using testing::TmpfsMount;
using testing::WriteBytes;

constexpr uid_t Nobody = 65534;

bool IsRoot()
{
    return ::geteuid() == 0;
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray UserId()
{
    return QByteArray::number(::geteuid());
}

// The value of a record's Path= line.
QByteArray RecordedPath(const QByteArray& record)
{
    for (const QByteArray& line : record.split('\n')) {
        if (line.startsWith("Path="))
            return line.mid(5);
    }
    return {};
}

mode_t ModeOf(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 ? info.st_mode : 0;
}

// What GLib makes of a path and of a record's Path= value: its own escape of
// the path, and the bytes it decodes from the value (empty when it cannot).
struct GLibReading {
    QByteArray escaped;
    QByteArray decoded;
};

std::vector<GLibReading> AskGLib(const std::vector<std::pair<QByteArray, QByteArray>>& pathsAndValues)
{
    // The system's Python, which python3-gi is installed for.
    static const char* const script = R"(
import sys
from gi.repository import GLib
for line in sys.stdin:
    path, value = (bytes.fromhex(part) for part in line.split())
    escaped = GLib.Uri.escape_bytes(path, "/")
    try:
        decoded = GLib.Uri.unescape_bytes(value.decode("ascii"), -1, None).get_data().hex()
    except GLib.Error:
        decoded = "-"
    print(escaped, decoded)
)";
    QByteArray input;
    for (const auto& [path, value] : pathsAndValues)
        input += path.toHex() + ' ' + (value.isEmpty() ? QByteArray("00") : value.toHex()) + '\n';
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(script) });
    python.write(input);
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::vector<GLibReading> readings;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            readings.push_back({ parts[0], parts[1] == "-" ? QByteArray() : QByteArray::fromHex(parts[1]) });
    }
    EXPECT_EQ(readings.size(), pathsAndValues.size());
    readings.resize(pathsAndValues.size());
    return readings;
}

// trash-cli, pointed at the test's own data folder.
QByteArray RunTrashCli(const QString& program, const QStringList& arguments, const QByteArray& input,
    const QString& dataHome, int* exitCode = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// The original paths that trash-list shows ("date time path" per line).
QList<QByteArray> TrashListed(const QString& dataHome)
{
    QList<QByteArray> paths;
    const QByteArray output = RunTrashCli(QStringLiteral("trash-list"), {}, {}, dataHome);
    static const QRegularExpression line(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));
    for (const QByteArray& text : output.split('\n')) {
        const auto match = line.match(QString::fromUtf8(text));
        if (match.hasMatch())
            paths << match.captured(1).toUtf8();
    }
    return paths;
}

// Restores the file trashed from original through trash-restore, choosing its
// number from the list it shows as a user would; false when it is not listed.
bool TrashRestore(const QByteArray& original, const QString& dataHome)
{
    const QStringList arguments { QString::fromUtf8(original) };
    const QByteArray listing = RunTrashCli(QStringLiteral("trash-restore"), arguments, "\n", dataHome);
    static const QRegularExpression line(QStringLiteral("^\\s*(\\d+) \\S+ \\S+ (.*)$"));
    for (const QByteArray& text : listing.split('\n')) {
        const auto match = line.match(QString::fromUtf8(text));
        if (match.hasMatch() && match.captured(2).toUtf8() == original) {
            int exitCode = -1;
            RunTrashCli(QStringLiteral("trash-restore"), arguments, match.captured(1).toLatin1() + '\n', dataHome,
                &exitCode);
            return exitCode == 0;
        }
    }
    return false;
}

class TrashTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        testing::AppTest::SetUp();
        previousDataHome_ = qgetenv("XDG_DATA_HOME");
        hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        useDataHome(tempPath(QStringLiteral("data")));
    }
    void TearDown() override
    {
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", previousDataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
        testing::AppTest::TearDown();
    }

    void useDataHome(const QString& folder)
    {
        dataHome_ = folder;
        qputenv("XDG_DATA_HOME", Native(folder));
    }
    QByteArray homeTrash() const { return Native(dataHome_) + "/Trash"; }

    // A tmpfs on a folder of this test, or nullptr when not root.
    std::unique_ptr<TmpfsMount> mount(const QString& name, const QString& size = QStringLiteral("1m"))
    {
        if (!IsRoot())
            return nullptr;
        auto volume = std::make_unique<TmpfsMount>(tempPath(name), size, false, "0755");
        EXPECT_TRUE(volume->mounted()) << volume->error().toStdString();
        return volume->mounted() ? std::move(volume) : nullptr;
    }

    QString dataHome_;

private:
    QByteArray previousDataHome_;
    bool hadDataHome_ = false;
};

// Names that URL escaping, trash-cli and GLib each could get wrong.
TEST_F(TrashTest, AwkwardNamesAreRecordedAsGLibWritesThemAndComeBackWhole)
{
    struct Name {
        const char* folder;
        QByteArray name;
        bool utf8; // trash-cli 0.17 decodes %XX as UTF-8, so only such names reach it whole
    };
    const Name names[] = {
        { "ごみ 300", "日本語 名前 #1%.jpg", true },
        { "photos", "100% off.jpg", true },
        { "photos", "100%25 off.jpg", true },
        { "photos", "what?.jpg", true },
        { "photos", "#hash & more;[1]+=,@$!'()*.jpg", true },
        { "photos", "~draft-1_x.jpg", true },
        { "photos", "tab\there.jpg", true },
        { "photos", ".hidden.jpg", true },
        { "photos", "caf\xe9 latin-1.jpg", false },
        { "raw \xff\xfe", "\x80\xc3(.jpg", false },
    };

    std::vector<QByteArray> originals;
    for (const Name& n : names) {
        const QByteArray folder = Native(tempPath()) + '/' + n.folder;
        ::mkdir(folder.constData(), 0755);
        originals.push_back(folder + '/' + n.name);
        WriteBytes(originals.back(), "content of " + n.name);
    }
    {
        testing::ScriptedPrompt prompt;
        for (std::size_t i = 0; i < originals.size(); ++i) {
            // Names that are text go the way the Del command sends them; a
            // QString cannot carry the others, so they take the bytes' way.
            if (names[i].utf8) {
                EXPECT_EQ(ShellDelete(nullptr, QString::fromUtf8(originals[i]), 0x0150), 0) << originals[i].constData();
            } else {
                int error = -1;
                EXPECT_TRUE(MoveNativePathToTrash(originals[i], &error)) << error;
            }
        }
        EXPECT_TRUE(prompt.records().empty());
    }

    EXPECT_EQ(ModeOf(homeTrash()) & 07777, 0700u);
    EXPECT_EQ(ModeOf(homeTrash() + "/info") & 07777, 0700u);
    std::vector<std::pair<QByteArray, QByteArray>> pathsAndValues;
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const QByteArray& name = names[i].name;
        SCOPED_TRACE(originals[i].toHex().constData());
        EXPECT_FALSE(Exists(originals[i]));
        EXPECT_EQ(ReadBytes(homeTrash() + "/files/" + name), "content of " + name);
        const QByteArray recordPath = homeTrash() + "/info/" + name + ".trashinfo";
        EXPECT_EQ(ModeOf(recordPath) & 07777, 0600u);
        const QByteArray record = ReadBytes(recordPath);
        EXPECT_TRUE(QRegularExpression(
            QStringLiteral(
                "^\\[Trash "
                "Info\\]\nPath=[A-Za-z0-9%/._~-]+\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))
                        .match(QString::fromLatin1(record))
                        .hasMatch())
            << record.constData();
        pathsAndValues.emplace_back(originals[i], RecordedPath(record));
    }
    const std::vector<GLibReading> glib = AskGLib(pathsAndValues);
    for (std::size_t i = 0; i < originals.size(); ++i) {
        EXPECT_EQ(pathsAndValues[i].second, glib[i].escaped) << "GLib writes it so";
        EXPECT_EQ(glib[i].decoded.toHex(), originals[i].toHex()) << "GLib reads it back";
    }

    const QList<QByteArray> listed = TrashListed(dataHome_);
    for (std::size_t i = 0; i < originals.size(); ++i) {
        if (!names[i].utf8)
            continue;
        EXPECT_TRUE(listed.contains(originals[i])) << "trash-list shows " << originals[i].constData();
        EXPECT_TRUE(TrashRestore(originals[i], dataHome_)) << originals[i].constData();
        EXPECT_EQ(ReadBytes(originals[i]), "content of " + names[i].name) << "restored under its own name";
        EXPECT_FALSE(Exists(homeTrash() + "/info/" + names[i].name + ".trashinfo"));
    }
}

// A name already in the Trash, with or without its record, is never replaced;
// a name too long to get a record beside it is shortened in the Trash only.
TEST_F(TrashTest, TakenNamesAreNumberedAndLongNamesFit)
{
    const QByteArray first = Native(writeFile(QStringLiteral("a/pic.v1.jpg"), "first"));
    const QByteArray second = Native(writeFile(QStringLiteral("b/pic.v1.jpg"), "second"));
    const QByteArray stray = Native(writeFile(QStringLiteral("c/stray.jpg"), "new"));
    const QByteArray longName = QStringLiteral("長").repeated(83).toUtf8() + "xx.jpg"; // the longest name, 255 bytes
    const QByteArray longPath = Native(tempPath(QStringLiteral("d"))) + '/' + longName;
    ::mkdir(ParentPath(longPath).constData(), 0755);
    WriteBytes(longPath, "long");
    // A file left in the Trash without a record by a program that stopped.
    ::mkdir(Native(dataHome_).constData(), 0700);
    ::mkdir(homeTrash().constData(), 0700);
    ::mkdir((homeTrash() + "/files").constData(), 0700);
    WriteBytes(homeTrash() + "/files/stray.jpg", "old");

    for (const QByteArray& path : { first, second, stray, longPath }) {
        int error = -1;
        EXPECT_TRUE(MoveNativePathToTrash(path, &error)) << path.constData() << ": " << error;
    }
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/pic.v1.jpg"), "first");
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/pic.2.v1.jpg"), "second");
    EXPECT_EQ(RecordedPath(ReadBytes(homeTrash() + "/info/pic.2.v1.jpg.trashinfo")), second);
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/stray.jpg"), "old");
    EXPECT_FALSE(Exists(homeTrash() + "/info/stray.jpg.trashinfo"));
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/stray.2.jpg"), "new");

    const QStringList records = QDir(QFile::decodeName(homeTrash() + "/info")).entryList(QDir::Files);
    EXPECT_EQ(records.size(), 4) << records.join(u' ').toStdString();
    bool longFound = false;
    for (const QString& record : records) {
        const QByteArray text = ReadBytes(homeTrash() + "/info/" + Native(record));
        if (QByteArray::fromPercentEncoding(RecordedPath(text)) == longPath) {
            longFound = true;
            const QByteArray trashed = homeTrash() + "/files/" + Native(record).chopped(10);
            EXPECT_EQ(ReadBytes(trashed), "long");
        }
    }
    EXPECT_TRUE(longFound);
}

// Links go to the Trash as links, whether their target is a file, a folder or
// missing; the target stays where it is.
TEST_F(TrashTest, LinksAreTrashedAsLinks)
{
    const QByteArray folder = Native(tempPath(QStringLiteral("photos")));
    const QByteArray target = Native(writeFile(QStringLiteral("photos/real.jpg"), "real"));
    const QByteArray targetFolder = Native(tempPath(QStringLiteral("photos/album")));
    ::mkdir(targetFolder.constData(), 0755);
    WriteBytes(targetFolder + "/in.jpg", "in");
    const std::pair<QByteArray, QByteArray> links[] = {
        { "to-file.jpg", target },
        { "to-folder", targetFolder },
        { "dangling.jpg", folder + "/missing.jpg" },
    };
    for (const auto& [name, pointsTo] : links) {
        ASSERT_EQ(::symlink(pointsTo.constData(), (folder + '/' + name).constData()), 0);
        int error = -1;
        EXPECT_TRUE(MoveToTrash(QFile::decodeName(folder + '/' + name), &error)) << name.constData() << ": " << error;
        EXPECT_FALSE(Exists(folder + '/' + name));
        const QByteArray trashed = homeTrash() + "/files/" + name;
        EXPECT_TRUE(S_ISLNK(ModeOf(trashed))) << name.constData();
        EXPECT_EQ(QFile::encodeName(QFile::symLinkTarget(QFile::decodeName(trashed))), pointsTo);
        EXPECT_EQ(RecordedPath(ReadBytes(homeTrash() + "/info/" + name + ".trashinfo")), folder + '/' + name);
    }
    EXPECT_EQ(ReadBytes(target), "real");
    EXPECT_EQ(ReadBytes(targetFolder + "/in.jpg"), "in");
}

// Where the toolkit's Trash fell back to one in the working folder, and took
// away folders that were there before when it cleaned that up.
TEST_F(TrashTest, NoHomeTrashLeavesTheFileAndTheWorkingFolderAlone)
{
    const QString working = tempPath(QStringLiteral("working"));
    QDir().mkpath(working + QStringLiteral("/info"));
    QDir().mkpath(working + QStringLiteral("/files"));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(working);
    const QString kept = writeFile(QStringLiteral("photos/kept.jpg"), "k");
    // The data folder's place lies under a file, so no folder can be made there.
    writeFile(QStringLiteral("not-a-folder"), "x");
    useDataHome(tempPath(QStringLiteral("not-a-folder/share")));

    int error = 0;
    EXPECT_FALSE(MoveToTrash(kept, &error));
    EXPECT_EQ(error, NoUsableTrash);
    QDir::setCurrent(previousFolder);
    EXPECT_EQ(readFile(kept), "k");
    EXPECT_EQ(QDir(working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { QStringLiteral("files"), QStringLiteral("info") }));
    EXPECT_TRUE(QDir(working + QStringLiteral("/info")).isEmpty());
}

// A file on another file system than the home Trash goes to its volume's own
// Trash, with a record relative to the volume's top.
TEST_F(TrashTest, AnotherVolumesFilesGoToItsOwnTrash)
{
    enum class Shared { None, Sticky, NotSticky, Link };
    struct Case {
        const char* name;
        Shared shared;         // what $topdir/.Trash is
        const char* usedTrash; // relative to the volume's top
    };
    const Case cases[] = {
        { "no .Trash", Shared::None, ".Trash-" },
        { "sticky .Trash", Shared::Sticky, ".Trash/" },
        { ".Trash without the sticky bit", Shared::NotSticky, ".Trash-" },
        { ".Trash a link to a sticky folder", Shared::Link, ".Trash-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto volume = mount(QStringLiteral("card"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a tmpfs";
        const QByteArray top = Native(QFileInfo(tempPath(QStringLiteral("card"))).canonicalFilePath());
        if (c.shared == Shared::Sticky || c.shared == Shared::NotSticky) {
            ::mkdir((top + "/.Trash").constData(), 0777);
            ::chmod((top + "/.Trash").constData(), c.shared == Shared::Sticky ? 01777 : 0777);
        } else if (c.shared == Shared::Link) {
            ::mkdir((top + "/elsewhere").constData(), 0777);
            ::chmod((top + "/elsewhere").constData(), 01777);
            ::symlink("elsewhere", (top + "/.Trash").constData());
        }
        ::mkdir((top + "/photos").constData(), 0755);
        const QByteArray original = top + "/photos/a b%.jpg";
        WriteBytes(original, "card");

        int error = -1;
        EXPECT_TRUE(MoveToTrash(QFile::decodeName(original), &error)) << error;
        const QByteArray trash = top + '/' + c.usedTrash + UserId();
        EXPECT_EQ(ModeOf(trash) & 07777, 0700u);
        EXPECT_EQ(ReadBytes(trash + "/files/a b%.jpg"), "card");
        EXPECT_EQ(RecordedPath(ReadBytes(trash + "/info/a b%.jpg.trashinfo")), "photos/a%20b%25.jpg");
        EXPECT_FALSE(Exists(top + "/elsewhere/" + UserId()));
        EXPECT_FALSE(Exists(homeTrash()));

        EXPECT_EQ(TrashListed(dataHome_).count(original), 1);
        EXPECT_TRUE(TrashRestore(original, dataHome_));
        EXPECT_EQ(ReadBytes(original), "card");
    }
}

// A volume whose Trash is not the user's own real folder has no Trash: the
// file stays, and the message says why in words. A read-only volume says so.
TEST_F(TrashTest, AVolumeWithoutAUsableTrashKeepsTheFile)
{
    enum class Trap { LinkToOwnFolder, OtherUsersFolder, PlainFile, NoRoomForFolders, ReadOnly };
    struct Case {
        const char* name;
        Trap trap;
        int reason;
    };
    const Case cases[] = {
        { ".Trash-UID a symlink to a folder", Trap::LinkToOwnFolder, NoUsableTrash },
        { ".Trash-UID another user's folder", Trap::OtherUsersFolder, NoUsableTrash },
        { ".Trash-UID a file", Trap::PlainFile, NoUsableTrash },
        { "top folder refuses new folders", Trap::NoRoomForFolders, NoUsableTrash },
        { "read-only volume", Trap::ReadOnly, EROFS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto volume = mount(QStringLiteral("card"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a tmpfs";
        const QByteArray top = Native(tempPath(QStringLiteral("card")));
        const QByteArray trash = top + "/.Trash-" + UserId();
        const QByteArray decoy = top + "/decoy";
        ::mkdir(decoy.constData(), 0700);
        switch (c.trap) {
        case Trap::LinkToOwnFolder: ::symlink("decoy", trash.constData()); break;
        case Trap::OtherUsersFolder:
            ::mkdir(trash.constData(), 0777);
            ::chmod(trash.constData(), 0777);
            ASSERT_EQ(::chown(trash.constData(), Nobody, Nobody), 0);
            break;
        case Trap::PlainFile: WriteBytes(trash, ""); break;
        case Trap::NoRoomForFolders:
        case Trap::ReadOnly: break;
        }
        const QByteArray original = top + "/photos/kept.jpg";
        ::mkdir((top + "/photos").constData(), 0777);
        WriteBytes(original, "kept");
        if (c.trap == Trap::ReadOnly)
            ASSERT_TRUE(volume->remountReadOnly());

        if (c.trap == Trap::NoRoomForFolders) {
            // As an ordinary user, who may write in photos but not at the
            // volume's top, which belongs to someone else.
            ::chmod(Native(tempPath()).constData(), 0755);
            ::chmod((top + "/photos").constData(), 0777);
            ::chmod(top.constData(), 0755);
            const pid_t child = ::fork();
            if (child == 0) {
                int error = 0;
                const bool moved = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0
                    && MoveNativePathToTrash(original, &error);
                ::_exit(moved ? 0 : error == NoUsableTrash ? 3 : 4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_EQ(WEXITSTATUS(status), 3) << "3: no usable Trash, 4: another reason, 0: moved";
        } else {
            testing::ScriptedPrompt prompt;
            prompt.answer(QMessageBox::Ok);
            EXPECT_NE(ShellDelete(nullptr, QFile::decodeName(original), 0x0150), 0);
            ASSERT_EQ(prompt.records().size(), 1u);
            EXPECT_FALSE(prompt.records()[0].text.contains(QStringLiteral("エラー番号")))
                << prompt.records()[0].text.toStdString();
            int error = 0;
            EXPECT_FALSE(MoveToTrash(QFile::decodeName(original), &error));
            EXPECT_EQ(error, c.reason);
        }
        EXPECT_EQ(ReadBytes(original), "kept");
        EXPECT_TRUE(QDir(QFile::decodeName(decoy)).isEmpty()) << "nothing written through the link";
        if (c.trap == Trap::OtherUsersFolder)
            EXPECT_TRUE(QDir(QFile::decodeName(trash)).isEmpty()) << "nothing written in another user's folder";
        EXPECT_FALSE(Exists(homeTrash() + "/files/kept.jpg"));
    }
}

// A disk too full for the record keeps the file where it was, and says why.
TEST_F(TrashTest, ARecordThatCannotBeWrittenLeavesTheFileInPlace)
{
    for (const bool homeOnTheVolume : { true, false }) {
        SCOPED_TRACE(homeOnTheVolume ? "home Trash" : "volume Trash");
        const auto volume = mount(QStringLiteral("card"), QStringLiteral("64k"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
        const QByteArray top = Native(tempPath(QStringLiteral("card")));
        useDataHome(homeOnTheVolume ? QFile::decodeName(top + "/data") : tempPath(QStringLiteral("data")));
        const QByteArray original = top + "/full.jpg";
        WriteBytes(original, "full");
        testing::FillUp(top);

        int error = 0;
        EXPECT_FALSE(MoveNativePathToTrash(original, &error));
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(ReadBytes(original), "full");
        const QByteArray trash = homeOnTheVolume ? top + "/data/Trash" : top + "/.Trash-" + UserId();
        EXPECT_TRUE(QDir(QFile::decodeName(trash + "/info")).isEmpty()) << "no record left behind";
        EXPECT_TRUE(QDir(QFile::decodeName(trash + "/files")).isEmpty());
    }
}

// Some network and FUSE file systems refuse the no-replace rename; the Trash
// still works there and still replaces nothing (a child with that refusal).
TEST_F(TrashTest, FileSystemsWithoutNoReplaceRenameStillTrashWithoutReplacing)
{
    const QByteArray first = Native(writeFile(QStringLiteral("photos/one.jpg"), "one"));
    const QByteArray second = Native(writeFile(QStringLiteral("photos/stray.jpg"), "new"));
    ::mkdir(Native(dataHome_).constData(), 0700);
    ::mkdir(homeTrash().constData(), 0700);
    ::mkdir((homeTrash() + "/files").constData(), 0700);
    WriteBytes(homeTrash() + "/files/stray.jpg", "old");

    for (const QByteArray& path : { first, second }) {
        QProcess child;
        child.start(QStringLiteral(PICTORN_TRASH_CHILD), { QFile::decodeName(path) });
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << path.constData() << ": " << child.readAllStandardOutput().constData();
        EXPECT_FALSE(Exists(path));
    }
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/one.jpg"), "one");
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/stray.jpg"), "old");
    EXPECT_EQ(ReadBytes(homeTrash() + "/files/stray.2.jpg"), "new");
    EXPECT_EQ(RecordedPath(ReadBytes(homeTrash() + "/info/stray.2.jpg.trashinfo")), second);
}

} // namespace
} // namespace pictorn
