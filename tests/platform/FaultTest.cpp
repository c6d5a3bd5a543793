// Interrupts copy, move and recycle batches with what real disks and real
// users bring (a full disk, a refused folder, a file removed meanwhile, a
// killed program, a cancel from the progress window) and checks that no file
// is ever lost or left half-written: a copy leaves its sources alone, a move
// leaves every file whole in exactly one place, a recycled file is in place or
// in the Trash with its record.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <grp.h>
#include <unistd.h>

#include "FileOpsTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"

namespace pictorn {
namespace {

using testing::AsNobody;
using testing::EntriesOf;
using testing::FileChecksum;
using testing::PatternBytes;
using testing::TmpfsMount;

enum class Operation { Copy, Move, Recycle };

constexpr qint64 MiB = 1 << 20;

QStringList PartsIn(const QString& folder)
{
    return EntriesOf(folder).filter(QRegularExpression(QStringLiteral("^\\.pictorn-.*\\.part$")));
}

bool IsRoot()
{
    return ::geteuid() == 0;
}

// Several files of distinct content in one folder, with their checksums.
struct Batch {
    QString source;
    QString target;
    QStringList names;
    std::map<QString, quint64> digests;

    Batch(const QString& sourceFolder, const QString& targetFolder)
        : source(sourceFolder)
        , target(targetFolder)
    {
        QDir().mkpath(source);
        QDir().mkpath(target);
    }

    QString sourceOf(const QString& name) const { return source + u'/' + name; }
    QString targetOf(const QString& name) const { return target + u'/' + name; }

    void add(const QString& name, qint64 size)
    {
        const QString path = sourceOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        // Large files are written a block at a time, each block marked with its place.
        const QByteArray block = PatternBytes(std::min<qint64>(size, MiB), static_cast<int>(qHash(name)));
        for (qint64 done = 0; done < size;) {
            QByteArray chunk = block.left(std::min<qint64>(block.size(), size - done));
            const QByteArray mark = QByteArray::number(done);
            chunk.replace(0, std::min(mark.size(), chunk.size()), mark.left(chunk.size()));
            EXPECT_EQ(file.write(chunk), chunk.size());
            done += chunk.size();
        }
        file.close();
        names << name;
        digests[name] = FileChecksum(path);
    }

    QStringList sources() const
    {
        QStringList paths;
        for (const QString& name : names)
            paths << sourceOf(name);
        return paths;
    }
};

// Copy and move ask nothing unless a target is taken; recycling asks only
// with confirmEach (the Del command does not).
int RunOne(Operation operation, const Batch& batch, const QString& name, int extraFlags = 0, bool confirmEach = false)
{
    switch (operation) {
    case Operation::Copy:
        return ShellCopy(nullptr, batch.sourceOf(name), batch.targetOf(name), FofSimpleProgress | extraFlags);
    case Operation::Move:
        return ShellMove(nullptr, batch.sourceOf(name), batch.targetOf(name), FofSimpleProgress | extraFlags);
    case Operation::Recycle: break;
    }
    return ShellDelete(nullptr, batch.sourceOf(name),
        FofSimpleProgress | FofAllowUndo | (confirmEach ? 0 : FofNoConfirmation) | extraFlags);
}

// The batch as the copy panel and the Del command run it: every file, whatever
// the one before gave.
std::map<QString, int> RunBatch(Operation operation, const Batch& batch, QString* current = nullptr,
    bool confirmEach = false)
{
    std::map<QString, int> results;
    for (const QString& name : batch.names) {
        if (current)
            *current = name;
        results[name] = RunOne(operation, batch, name, 0, confirmEach);
    }
    if (current)
        current->clear();
    return results;
}

int CountOf(const std::map<QString, int>& results, bool succeeded)
{
    int count = 0;
    for (const auto& [name, result] : results)
        count += (result == 0) == succeeded;
    return count;
}

// The Trash folders a recycled file of the volume may have gone to.
QStringList TrashRoots(const QString& volumeRoot)
{
    QStringList roots { QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash") };
    if (!volumeRoot.isEmpty()) {
        roots << volumeRoot + QStringLiteral("/.Trash-%1").arg(::getuid())
              << volumeRoot + QStringLiteral("/.Trash/%1").arg(::getuid());
    }
    return roots;
}

// Where a recycled file went: its path in the Trash when both it and a record
// naming its old place are there.
QString FindInTrash(const QStringList& roots, const QString& originalPath)
{
    for (const QString& root : roots) {
        QDirIterator records(root + QStringLiteral("/info"), { QStringLiteral("*.trashinfo") },
            QDir::Files | QDir::Hidden);
        while (records.hasNext()) {
            const QString record = records.next();
            QFile file(record);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            const qsizetype at = text.indexOf("\nPath=");
            if (!text.startsWith("[Trash Info]") || at < 0)
                continue;
            const QByteArray encoded = text.mid(at + 6, text.indexOf('\n', at + 6) - at - 6).trimmed();
            if (QUrl::fromPercentEncoding(encoded) != originalPath)
                continue;
            const QString trashed = root + QStringLiteral("/files/") + QFileInfo(record).completeBaseName();
            if (QFileInfo::exists(trashed))
                return trashed;
        }
    }
    return {};
}

// Every Trash record names a file that is there: a record without its file, or
// a file without its record, cannot be restored.
void ExpectTrashConsistent(const QStringList& roots)
{
    for (const QString& root : roots) {
        const QStringList files = EntriesOf(root + QStringLiteral("/files"));
        QStringList records = EntriesOf(root + QStringLiteral("/info"));
        for (QString& record : records)
            record.chop(QStringLiteral(".trashinfo").size());
        EXPECT_EQ(files, records) << root.toStdString();
    }
}

struct Expectations {
    std::set<QString> removedOutside; // may be absent everywhere
    int duplicates = 0;               // a move killed part way may leave this many in both places
    bool partsAllowed = false;        // a killed copy may leave its hidden part
    QString volumeRoot;               // for the volume's own Trash
};

void ExpectNothingLost(Operation operation, const Batch& batch, const Expectations& expected = {})
{
    int duplicates = 0;
    for (const QString& name : batch.names) {
        SCOPED_TRACE(name.toStdString());
        const quint64 sum = batch.digests.at(name);
        const bool atSource = QFileInfo::exists(batch.sourceOf(name));
        const bool removed = expected.removedOutside.count(name) > 0;
        if (atSource)
            EXPECT_EQ(FileChecksum(batch.sourceOf(name)), sum) << "source changed";
        if (operation == Operation::Recycle) {
            const QString trashed = FindInTrash(TrashRoots(expected.volumeRoot), batch.sourceOf(name));
            if (!trashed.isEmpty())
                EXPECT_EQ(FileChecksum(trashed), sum) << "changed in the Trash";
            EXPECT_TRUE(atSource != !trashed.isEmpty() || (removed && !atSource && trashed.isEmpty()))
                << "in place: " << atSource << ", in the Trash: " << !trashed.isEmpty();
            continue;
        }
        const bool atTarget = QFileInfo::exists(batch.targetOf(name));
        if (atTarget)
            EXPECT_EQ(FileChecksum(batch.targetOf(name)), sum) << "target not whole";
        if (operation == Operation::Copy) {
            EXPECT_TRUE(atSource || removed) << "copy lost its source";
        } else {
            duplicates += atSource && atTarget;
            EXPECT_TRUE(atSource || atTarget || removed) << "moved file lost";
        }
    }
    EXPECT_LE(duplicates, expected.duplicates) << "moved files in both places";
    if (operation == Operation::Recycle) {
        ExpectTrashConsistent(TrashRoots(expected.volumeRoot));
        return;
    }
    QStringList stray = EntriesOf(batch.target);
    for (const QString& name : batch.names)
        stray.removeAll(name);
    if (expected.partsAllowed)
        stray = stray.filter(QRegularExpression(QStringLiteral("^(?!\\.pictorn-.*\\.part$)")));
    EXPECT_TRUE(stray.isEmpty()) << "left in the target: " << stray.join(u' ').toStdString();
}

const char* OperationName(Operation operation)
{
    switch (operation) {
    case Operation::Copy: return "Copy";
    case Operation::Move: return "Move";
    case Operation::Recycle: break;
    }
    return "Recycle";
}

class FaultTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        testing::AppTest::SetUp();
        trash_ = std::make_unique<testing::PrivateTrash>(tempPath(QStringLiteral("data")));
    }
    void TearDown() override
    {
        trash_.reset();
        testing::AppTest::TearDown();
    }

    // A tmpfs of the given size on a folder of this test, or a skip.
    std::unique_ptr<TmpfsMount> mount(const QString& name, const QString& size)
    {
        if (!IsRoot())
            return nullptr;
        auto volume = std::make_unique<TmpfsMount>(tempPath(name), size);
        if (!volume->mounted())
            return nullptr;
        return volume;
    }

    std::unique_ptr<testing::PrivateTrash> trash_;
};

// ---------------------------------------------------------------------------
// A disk that fills up part way through the batch.

class DiskFullTest : public FaultTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(DiskFullTest, FilesThatDoNotFitStayWholeWhereTheyWere)
{
    const Operation operation = GetParam();
    const auto volume = mount(QStringLiteral("card"), QStringLiteral("400k"));
    if (!volume)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString card = tempPath(QStringLiteral("card"));
    testing::AnsweringPrompt prompt(true);
    Expectations expected;

    std::unique_ptr<Batch> batch;
    if (operation == Operation::Recycle) {
        // The files and the Trash share the volume; room is left for two records.
        batch = std::make_unique<Batch>(card + QStringLiteral("/photos"), QString());
        trash_.reset();
        trash_ = std::make_unique<testing::PrivateTrash>(card + QStringLiteral("/data"));
        for (int i = 0; i < 6; ++i)
            batch->add(QStringLiteral("p%1.jpg").arg(i), 5000 + i);
        testing::FillUp(card, 2 * 4096);
        expected.volumeRoot = card;
    } else {
        // Three of the six photos fit on the card; the fourth runs out of room half way.
        batch = std::make_unique<Batch>(tempPath(QStringLiteral("camera")), card);
        for (int i = 0; i < 6; ++i)
            batch->add(QStringLiteral("p%1.jpg").arg(i), 120000 + i);
    }

    const auto results = RunBatch(operation, *batch);
    EXPECT_GE(CountOf(results, true), 1);
    EXPECT_GE(CountOf(results, false), 1);
    EXPECT_EQ(prompt.messages.size(), CountOf(results, false));
    for (const QString& text : prompt.messages)
        EXPECT_TRUE(text.contains(QStringLiteral("ディスクの空き領域が不足しています"))) << text.toStdString();
    ExpectNothingLost(operation, *batch, expected);
    if (operation != Operation::Recycle) {
        EXPECT_EQ(EntriesOf(card).size(), CountOf(results, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, DiskFullTest, ::testing::Values(Operation::Copy, Operation::Move, Operation::Recycle),
    [](const auto& info) { return std::string(OperationName(info.param)); });

// ---------------------------------------------------------------------------
// A folder or a file the user may not touch. Root may touch everything, so as
// root the batch runs as nobody.

enum class Refused { TargetFolder, OneSourceFile, SourceFolder };

struct PermissionCase {
    const char* name;
    Operation operation;
    Refused refused;
    bool acrossVolumes; // the target on a file system of its own
};

class PermissionTest : public FaultTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTest, RefusedFilesStayWholeAndTheRestGoes)
{
    const PermissionCase& c = GetParam();
    std::unique_ptr<TmpfsMount> volume;
    if (c.acrossVolumes) {
        volume = mount(QStringLiteral("card"), QStringLiteral("64m"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a second file system";
    }
    Batch batch(tempPath(QStringLiteral("camera")),
        c.operation == Operation::Recycle ? QString() : tempPath(QStringLiteral("card")));
    for (int i = 0; i < 4; ++i)
        batch.add(QStringLiteral("p%1.jpg").arg(i), 3000 + i);
    if (c.operation == Operation::Recycle) {
        // An empty Trash, made before the batch, so a refused Trash folder can be set up.
        QDir().mkpath(trash_->filesFolder());
        QDir().mkpath(trash_->infoFolder());
    }
    testing::AnsweringPrompt prompt(true);

    std::map<QString, int> results;
    {
        AsNobody nobody(tempPath());
        ASSERT_TRUE(nobody.ok());
        const QString refusedPath = c.refused == Refused::SourceFolder ? batch.source
            : c.refused == Refused::OneSourceFile                      ? batch.sourceOf(batch.names[1])
            : c.operation == Operation::Recycle                        ? trash_->filesFolder()
                                                                       : batch.target;
        const QFile::Permissions readOnly = c.refused == Refused::OneSourceFile
            ? QFile::Permissions {}
            : QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
        ASSERT_TRUE(QFile::setPermissions(refusedPath, readOnly));
        results = RunBatch(c.operation, batch);
        QFile::setPermissions(refusedPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    EXPECT_GE(CountOf(results, false), 1);
    if (c.refused == Refused::OneSourceFile && c.operation == Operation::Copy)
        EXPECT_EQ(CountOf(results, true), 3);
    for (const QString& text : prompt.messages)
        EXPECT_TRUE(text.contains(QStringLiteral("拒否されました"))) << text.toStdString();
    ExpectNothingLost(c.operation, batch);
}

INSTANTIATE_TEST_SUITE_P(Cases, PermissionTest,
    ::testing::Values(PermissionCase { "CopyIntoReadOnlyFolder", Operation::Copy, Refused::TargetFolder, false },
        PermissionCase { "CopyWithUnreadableFile", Operation::Copy, Refused::OneSourceFile, false },
        PermissionCase { "MoveIntoReadOnlyFolder", Operation::Move, Refused::TargetFolder, false },
        PermissionCase { "MoveUnreadableFileAcrossVolumes", Operation::Move, Refused::OneSourceFile, true },
        PermissionCase { "MoveOutOfReadOnlyFolder", Operation::Move, Refused::SourceFolder, false },
        PermissionCase { "MoveOutOfReadOnlyFolderAcrossVolumes", Operation::Move, Refused::SourceFolder, true },
        PermissionCase { "RecycleIntoReadOnlyTrash", Operation::Recycle, Refused::TargetFolder, false },
        PermissionCase { "RecycleOutOfReadOnlyFolder", Operation::Recycle, Refused::SourceFolder, false }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Files removed by somebody else while the batch runs: the one being copied
// (from the progress window's event turn) and one still waiting.

struct RemovalCase {
    const char* name;
    Operation operation;
    bool acrossVolumes;
};

class SourceRemovedTest : public FaultTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SourceRemovedTest, TheFileInFlightArrivesWholeAndTheWaitingOneIsSkipped)
{
    const RemovalCase& c = GetParam();
    std::unique_ptr<TmpfsMount> volume;
    if (c.acrossVolumes) {
        volume = mount(QStringLiteral("card"), QStringLiteral("1g"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a second file system";
    }
    Batch batch(tempPath(QStringLiteral("camera")),
        c.operation == Operation::Recycle ? QString() : tempPath(QStringLiteral("card")));
    const QString inFlight = QStringLiteral("b.jpg");
    const QString waiting = QStringLiteral("d.jpg");
    batch.add(QStringLiteral("a.jpg"), 4000);
    // Big enough that copying it gives the event loop a turn.
    batch.add(inFlight, c.operation == Operation::Recycle ? 4000 : 512 * MiB);
    batch.add(QStringLiteral("c.jpg"), 4000);
    batch.add(waiting, 4000);

    testing::AnsweringPrompt prompt(true);
    QString current;
    QString removedDuring;
    const auto removeBoth = [&] {
        removedDuring = current;
        QFile::remove(batch.sourceOf(inFlight));
        QFile::remove(batch.sourceOf(waiting));
    };
    std::map<QString, int> results;
    if (c.operation == Operation::Recycle) {
        // Recycling has no event turn; the files go while the shell asks about the one in flight.
        prompt.onMessage = [&](const QString& text) {
            if (text.contains(inFlight) && removedDuring.isEmpty())
                removeBoth();
        };
        results = RunBatch(c.operation, batch, &current, true);
    } else {
        // Fires at the event turns the progress window gives; the files go at
        // the first one while the big file is being copied.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (current == inFlight && removedDuring.isEmpty())
                removeBoth();
        });
        timer.start(0);
        results = RunBatch(c.operation, batch, &current);
    }
    ASSERT_EQ(removedDuring, inFlight) << "the files were not removed while the batch ran";

    EXPECT_EQ(results.at(waiting), ShellSourceMissing);
    Expectations expected;
    expected.removedOutside = { inFlight, waiting };
    ExpectNothingLost(c.operation, batch, expected);
    if (c.operation == Operation::Recycle) {
        EXPECT_NE(results.at(inFlight), 0);
    } else {
        // Its data was read before it went: the copy is complete and counts as done.
        EXPECT_EQ(results.at(inFlight), 0);
        EXPECT_EQ(FileChecksum(batch.targetOf(inFlight)), batch.digests.at(inFlight));
    }
    EXPECT_EQ(CountOf(results, true), 3 - (c.operation == Operation::Recycle));
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceRemovedTest,
    ::testing::Values(RemovalCase { "Copy", Operation::Copy, false },
        RemovalCase { "MoveAcrossVolumes", Operation::Move, true },
        RemovalCase { "Recycle", Operation::Recycle, false }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The program killed between two files or inside one. The batch runs in a
// child process; afterwards the same batch is run again to the same target.

struct KillCase {
    const char* name;
    Operation operation;
    bool acrossVolumes;
    bool insideAFile;
};

class KilledTest : public FaultTest, public ::testing::WithParamInterface<KillCase> {};

// The first part in the folder with some data in it, or empty.
QString PartWithData(const QString& folder)
{
    for (const QString& name : PartsIn(folder)) {
        if (QFileInfo(folder + u'/' + name).size() > 0)
            return name;
    }
    return {};
}

TEST_P(KilledTest, NothingIsLostAndTheNextRunCleansUp)
{
    const KillCase& c = GetParam();
    std::unique_ptr<TmpfsMount> volume;
    if (c.acrossVolumes) {
        volume = mount(QStringLiteral("card"), QStringLiteral("1g"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a second file system";
    }
    Batch batch(tempPath(QStringLiteral("camera")), tempPath(QStringLiteral("card")));
    for (int i = 0; i < 5; ++i)
        batch.add(QStringLiteral("p%1.jpg").arg(i), c.insideAFile ? 96 * MiB + i : 20000 + i);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments { c.operation == Operation::Move ? QStringLiteral("move") : QStringLiteral("copy"),
        batch.target };
    if (!c.insideAFile)
        arguments << QStringLiteral("--step");
    child.start(QStringLiteral(PICTORN_BATCH_CHILD), arguments + batch.sources());
    ASSERT_TRUE(child.waitForStarted());

    bool leftInside = false;
    if (c.insideAFile) {
        // Stop the child while a part has data; kill it only if the part is still there then.
        // Polled without pause: a part lives only as long as one file takes.
        const pid_t pid = static_cast<pid_t>(child.processId());
        QElapsedTimer clock;
        clock.start();
        while (!leftInside && clock.elapsed() < 60000 && child.state() == QProcess::Running) {
            if (PartWithData(batch.target).isEmpty() || EntriesOf(batch.target).size() < 2)
                continue;
            ::kill(pid, SIGSTOP);
            leftInside = !PartWithData(batch.target).isEmpty();
            if (!leftInside)
                ::kill(pid, SIGCONT);
        }
        ASSERT_TRUE(leftInside) << "the child was never caught inside a file";
    } else {
        // Two files done, the child waiting for the word to go on: it may do one more.
        child.write("\n");
        QByteArray output;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                child.waitForReadyRead(10);
                output += child.readAllStandardOutput();
                return output.contains("done 2 ");
            },
            30000));
        EXPECT_TRUE(output.contains("done 1 0\ndone 2 0\n")) << output.constData();
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    Expectations expected;
    expected.partsAllowed = true;
    expected.duplicates = c.operation == Operation::Move && c.insideAFile ? 1 : 0;
    ExpectNothingLost(c.operation, batch, expected);
    if (leftInside)
        EXPECT_EQ(PartsIn(batch.target).size(), 1);
    else
        EXPECT_EQ(EntriesOf(batch.target), (QStringList { QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg") }));

    // The next run to the same target finishes the batch and leaves no part behind.
    testing::AnsweringPrompt prompt(true);
    for (const QString& name : batch.names) {
        if (QFileInfo::exists(batch.sourceOf(name)))
            EXPECT_EQ(RunOne(c.operation, batch, name, FofNoConfirmation), 0) << name.toStdString();
    }
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(EntriesOf(batch.target), batch.names);
    for (const QString& name : batch.names)
        EXPECT_EQ(FileChecksum(batch.targetOf(name)), batch.digests.at(name)) << name.toStdString();
    if (c.operation == Operation::Move)
        EXPECT_TRUE(EntriesOf(batch.source).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledTest,
    ::testing::Values(KillCase { "CopyBetweenFiles", Operation::Copy, false, false },
        KillCase { "CopyInsideAFile", Operation::Copy, false, true },
        KillCase { "MoveBetweenFiles", Operation::Move, false, false },
        KillCase { "MoveAcrossVolumesBetweenFiles", Operation::Move, true, false },
        KillCase { "MoveAcrossVolumesInsideAFile", Operation::Move, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The batch's progress window cancelled while a big file is being copied:
// that file is taken back whole and the files after it are not touched.

using CancelCase = RemovalCase;

class CancelledTest : public FaultTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledTest, TheFileInFlightIsTakenBackAndTheRestStays)
{
    const CancelCase& c = GetParam();
    std::unique_ptr<TmpfsMount> volume;
    if (c.acrossVolumes) {
        volume = mount(QStringLiteral("card"), QStringLiteral("1g"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a second file system";
    }
    Batch batch(tempPath(QStringLiteral("camera")), tempPath(QStringLiteral("card")));
    const QString inFlight = QStringLiteral("b.jpg");
    batch.add(QStringLiteral("a.jpg"), 4000);
    // Big enough that copying it gives the progress window several turns.
    batch.add(inFlight, 512 * MiB);
    batch.add(QStringLiteral("c.jpg"), 4000);
    batch.add(QStringLiteral("d.jpg"), 4000);

    testing::AnsweringPrompt prompt(true);
    QString current;
    bool clicked = false;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        QProgressDialog* window = testing::VisibleProgressWindow();
        if (!clicked && window && current == inFlight && !PartWithData(batch.target).isEmpty())
            clicked = testing::ClickCancel(*window);
    });
    std::map<QString, int> results;
    {
        const testing::BatchWindowAtOnce windowAtOnce;
        ShellBatch shellBatch(static_cast<int>(batch.names.size()));
        const ShellBatch::Entry inBatch(shellBatch);
        for (const QString& name : batch.names) {
            if (name == inFlight)
                canceller.start(0);
            current = name;
            results[name] = RunOne(c.operation, batch, name);
        }
    }
    ASSERT_TRUE(clicked) << "the window was never cancelled while the big file was copied";

    const std::map<QString, int> expected { { QStringLiteral("a.jpg"), 0 }, { inFlight, ShellCancelled },
        { QStringLiteral("c.jpg"), ShellCancelled }, { QStringLiteral("d.jpg"), ShellCancelled } };
    EXPECT_EQ(results, expected);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    ExpectNothingLost(c.operation, batch);
    EXPECT_EQ(EntriesOf(batch.target), QStringList { QStringLiteral("a.jpg") });
    EXPECT_EQ(EntriesOf(batch.source).size(), c.operation == Operation::Move ? 3 : 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelledTest,
    ::testing::Values(CancelCase { "Copy", Operation::Copy, false },
        CancelCase { "MoveAcrossVolumes", Operation::Move, true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// An error that will meet every following file of a batch (a full disk, a
// read-only disk, a target folder gone) is reported in a box that offers
// キャンセル; it stops the rest as the progress window's cancel does.

enum class Repeating { DiskFull, ReadOnly, FolderGone };

struct StopCase {
    const char* name;
    Operation operation;
    Repeating fault;
    QMessageBox::StandardButton answer; // to every error box
};

class StopBatchTest : public FaultTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopBatchTest, TheErrorBoxOffersToStopTheRest)
{
    const StopCase& c = GetParam();
    const bool gone = c.fault == Repeating::FolderGone;
    std::unique_ptr<TmpfsMount> volume;
    if (!gone) {
        volume = mount(QStringLiteral("card"), QStringLiteral("400k"));
        if (!volume)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
    }
    Batch batch(tempPath(QStringLiteral("camera")),
        tempPath(gone ? QStringLiteral("card/album") : QStringLiteral("card")));
    for (int i = 0; i < 6; ++i)
        batch.add(QStringLiteral("p%1.jpg").arg(i), 120000 + i);
    if (c.fault == Repeating::ReadOnly)
        ASSERT_TRUE(volume->remountReadOnly());
    const QString expectedReason = c.fault == Repeating::DiskFull ? QStringLiteral("ディスクの空き領域が不足しています")
        : c.fault == Repeating::ReadOnly                          ? QStringLiteral("書き込み禁止")
                                                                  : QStringLiteral("見つかりません");

    testing::ScriptedPrompt prompt;
    if (gone) {
        // The target folder goes while the second file is on its way: at the
        // question whether to replace the one already there, answered yes.
        writeFile(QStringLiteral("card/album/") + batch.names[1], "older");
        prompt.answer(QMessageBox::Yes);
        prompt.onMessage = [&](const testing::PromptRecord& record) {
            if (record.text.contains(QStringLiteral("既に存在します")))
                QDir(batch.target).removeRecursively();
        };
    }
    for (int i = 0; i < 6; ++i)
        prompt.answer(c.answer);
    std::map<QString, int> results;
    {
        ShellBatch shellBatch(static_cast<int>(batch.names.size()));
        const ShellBatch::Entry inBatch(shellBatch);
        for (const QString& name : batch.names)
            results[name] = RunOne(c.operation, batch, name);
    }
    // Only the error boxes from here on.
    std::vector<testing::PromptRecord> errors = prompt.records();
    if (gone && !errors.empty())
        errors.erase(errors.begin());

    int failed = 0;
    int stopped = 0;
    for (const auto& [name, result] : results) {
        failed += result == ShellFailed;
        stopped += result == ShellCancelled;
    }
    ASSERT_GE(failed, 1);
    const int firstFailure = static_cast<int>(std::find_if(batch.names.begin(), batch.names.end(),
                                                  [&](const QString& name) { return results.at(name) == ShellFailed; })
        - batch.names.begin());
    if (c.answer == QMessageBox::Cancel) {
        // One box, and every file after the failed one left where it was.
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(stopped, 5 - firstFailure);
    } else {
        EXPECT_EQ(stopped, 0);
    }
    ASSERT_EQ(static_cast<int>(errors.size()), failed);
    for (const testing::PromptRecord& record : errors) {
        EXPECT_TRUE(record.text.contains(expectedReason)) << record.text.toStdString();
        EXPECT_EQ(record.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(record.defaultButton, QMessageBox::Ok);
        EXPECT_TRUE(std::count(record.buttonTexts.begin(), record.buttonTexts.end(),
            ButtonText { QMessageBox::Cancel, QStringLiteral("キャンセル") }));
    }
    Expectations expected;
    expected.partsAllowed = gone; // nothing to leave anything in
    if (!gone)
        ExpectNothingLost(c.operation, batch, expected);
    for (const QString& name : batch.names) {
        if (results.at(name) != 0)
            EXPECT_EQ(FileChecksum(batch.sourceOf(name)), batch.digests.at(name)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StopBatchTest,
    ::testing::Values(StopCase { "DiskFullCopy", Operation::Copy, Repeating::DiskFull, QMessageBox::Cancel },
        StopCase { "DiskFullMove", Operation::Move, Repeating::DiskFull, QMessageBox::Cancel },
        StopCase { "ReadOnlyCopy", Operation::Copy, Repeating::ReadOnly, QMessageBox::Cancel },
        StopCase { "FolderGoneCopy", Operation::Copy, Repeating::FolderGone, QMessageBox::Cancel },
        StopCase { "DiskFullGoingOn", Operation::Copy, Repeating::DiskFull, QMessageBox::Ok }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pictorn
